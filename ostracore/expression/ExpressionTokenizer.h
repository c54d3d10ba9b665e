#pragma once
// Splits formula text into tokens: numbers, the names t and x, operators and
// parentheses. Anything else makes the whole text invalid.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace oc {

enum class TokenKind : uint8_t {
    Number, CounterT, VariableX,
    OpenParen, CloseParen, Question, Colon,
    Plus, Minus, Star, Slash, Percent, Tilde, Bang,
    ShiftLeft, ShiftRight, Less, LessEqual, Greater, GreaterEqual, EqualEqual, NotEqual,
    Ampersand, Caret, Pipe, AndAnd, OrOr,
    End,
};

struct Token {
    TokenKind kind;
    int32_t value = 0; // numbers only, wrapped to 32 bits
};

// With hexLiterals, bare literals are read as hexadecimal. Ends with an End token.
std::optional<std::vector<Token>> Tokenize(std::string_view text, bool hexLiterals);

} // namespace oc
