/*
 * Turns formula text into tokens in one left-to-right pass. Tokenize runs a Scanner whose Run
 * skips blanks and calls Next; the first character then decides between a number, a name and an
 * operator, and the chosen branch moves pos_ past what it read. One failed token discards the
 * list, so a caller gets all tokens or none.
 */
#include "expression/ExpressionTokenizer.h"

namespace oc {

namespace {

struct Symbol {
    std::string_view text;
    TokenKind kind;
};

// Two-character operators come first so that "<<" is not read as "<" "<".
constexpr Symbol kSymbols[] = {
    {"<<", TokenKind::ShiftLeft}, {">>", TokenKind::ShiftRight}, {"<=", TokenKind::LessEqual},
    {">=", TokenKind::GreaterEqual}, {"==", TokenKind::EqualEqual}, {"!=", TokenKind::NotEqual},
    {"&&", TokenKind::AndAnd}, {"||", TokenKind::OrOr}, {"(", TokenKind::OpenParen},
    {")", TokenKind::CloseParen}, {"?", TokenKind::Question}, {":", TokenKind::Colon},
    {"+", TokenKind::Plus}, {"-", TokenKind::Minus}, {"*", TokenKind::Star},
    {"/", TokenKind::Slash}, {"%", TokenKind::Percent}, {"~", TokenKind::Tilde},
    {"!", TokenKind::Bang}, {"<", TokenKind::Less}, {">", TokenKind::Greater},
    {"&", TokenKind::Ampersand}, {"^", TokenKind::Caret}, {"|", TokenKind::Pipe},
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Scanner {
public:
    Scanner(std::string_view text, bool hex) : text_(text), hex_(hex) {}

    std::optional<std::vector<Token>> Run()
    {
        std::vector<Token> tokens;
        while (true) {
            while (pos_ < text_.size() && IsSpace(text_[pos_]))
                ++pos_;
            if (pos_ == text_.size())
                break;
            auto token = Next();
            if (!token)
                return std::nullopt;
            tokens.push_back(*token);
        }
        // Blank text still succeeds, with End as its only token.
        tokens.push_back({TokenKind::End});
        return tokens;
    }

private:
    // Reads '\0' past the end, which is neither digit nor letter, so looking ahead needs no bounds
    // check.
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

    std::optional<Token> Next()
    {
        char c = text_[pos_];
        // A hex digit must follow the prefix, in either literal mode. A bare "0x" falls through to
        // Number, which reads 0, meets the x and refuses the text.
        bool hexPrefix = c == '0' && (At(pos_ + 1) == 'x' || At(pos_ + 1) == 'X') && HexDigit(At(pos_ + 2)) >= 0;
        if (hexPrefix) {
            pos_ += 2;
            return Number(16);
        }
        // Tested before names because in hex mode a to f begin numbers: "ff" gives 255. The names
        // t and x are no hex digits, so they still reach Name.
        if (IsDigit(c) || (hex_ && HexDigit(c) >= 0))
            return Number(hex_ ? 16 : 10);
        if (IsLetter(c))
            return Name();
        for (const auto& s : kSymbols) {
            if (text_.substr(pos_, s.text.size()) == s.text) {
                pos_ += s.text.size();
                return Token{s.kind};
            }
        }
        return std::nullopt;
    }

    std::optional<Token> Number(int base)
    {
        uint32_t value = 0;
        while (pos_ < text_.size()) {
            int digit = HexDigit(text_[pos_]);
            if (digit < 0 || digit >= base)
                break;
            // Unsigned, so that a literal too large wraps modulo 2^32 instead of overflowing:
            // 4294967295 comes out as -1.
            value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
            ++pos_;
        }
        // "12t" or "9f" is neither a number nor a name.
        if (IsLetter(At(pos_)) || IsDigit(At(pos_)))
            return std::nullopt;
        return Token{TokenKind::Number, static_cast<int32_t>(value)};
    }

    std::optional<Token> Name()
    {
        size_t start = pos_;
        while (pos_ < text_.size() && (IsLetter(text_[pos_]) || IsDigit(text_[pos_])))
            ++pos_;
        // The whole run is compared, so "tx" is refused instead of read as t and then x.
        std::string_view name = text_.substr(start, pos_ - start);
        if (name == "t" || name == "T")
            return Token{TokenKind::CounterT};
        if (name == "x" || name == "X")
            return Token{TokenKind::VariableX};
        return std::nullopt;
    }

    std::string_view text_;
    bool hex_;
    size_t pos_ = 0;
};

} // namespace

std::optional<std::vector<Token>> Tokenize(std::string_view text, bool hexLiterals)
{
    return Scanner(text, hexLiterals).Run();
}

} // namespace oc
