/*
 * Reads a float from text independently of the locale. The text is trimmed, checked against the
 * accepted shape and rewritten by Normalized, and only then converted by std::from_chars, which is
 * stricter about its input. Failure gives an empty result, so callers can tell it from a parsed
 * zero.
 */
#include "platform/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ostra::text {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Rewrites the text into the plain form from_chars reads, or nothing when it
// is not a number of the accepted shape.
std::optional<std::string> Normalized(std::string_view text)
{
    std::string plain;
    size_t i = 0;
    // A leading '+' is accepted but not copied, because from_chars does not take one there.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    // Commas in the integer part are skipped without checking group sizes: "1,234.5" and "12,34.5"
    // both become "1234.5". After the point a comma ends the digits and fails the final length
    // check.
    for (; i < text.size() && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] != ',') {
            plain.push_back(text[i]);
            anyDigit = true;
        }
    }
    if (i < text.size() && text[i] == '.') {
        plain.push_back('.');
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            plain.push_back(text[i]);
            anyDigit = true;
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." pass while "-" and "." do
    // not.
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Either case of the exponent letter is written as 'e', the form IsTinyMagnitude looks
        // for.
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain.push_back(text[i++]);
        bool exponentDigit = false;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            plain.push_back(text[i]);
            exponentDigit = true;
        }
        if (!exponentDigit)
            return std::nullopt;
    }
    // Leftover characters reject the whole text, so "12abc" is not read as 12.
    if (i != text.size())
        return std::nullopt;
    return plain;
}

// For a text that is out of the float range: true when it is too small
// rather than too large.
bool IsTinyMagnitude(const std::string& plain)
{
    if (plain.find("e-") != std::string::npos)
        return true;
    for (char c : plain) {
        if (c == '.' || c == 'e')
            break;
        if (c != '0' && c != '-')
            return false;
    }
    return true;
}

} // namespace

std::optional<float> ParseInvariantFloat(std::string_view text)
{
    const auto plain = Normalized(Trimmed(text));
    if (!plain)
        return std::nullopt;
    float value = 0;
    const char* begin = plain->data();
    const char* end = begin + plain->size();
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no finite number.
        if (IsTinyMagnitude(*plain))
            return plain->front() == '-' ? -0.0f : 0.0f;
        return std::nullopt;
    }
    // Success also requires that from_chars used the text to its end.
    if (error != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace ostra::text
