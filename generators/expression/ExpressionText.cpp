/*
 * Tests a formula text against the length and control-character limits, or forces it into them.
 * Both functions use IsControlCharacter, so a text returned by Bound passes IsAcceptable.
 */
#include "generators/expression/ExpressionText.h"

#include <algorithm>

namespace ostra {

namespace {

bool IsControlCharacter(char c)
{
    // char may be signed; without the cast, UTF-8 bytes from 0x80 up could compare as less than
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t' || c == '\n' || c == '\r')
        return false;
    return byte < 0x20 || byte == 0x7F;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

bool ExpressionText::IsAcceptable(std::string_view text)
{
    return text.size() <= MaxLength && std::none_of(text.begin(), text.end(), IsControlCharacter);
}

std::string ExpressionText::Bound(std::string_view text)
{
    // When the text is cut, text[length] is the first byte dropped. If a three-byte character
    // starts at byte 4095, byte 4096 is a continuation byte, so the length steps back to 4095 and
    // the whole character goes.
    size_t length = std::min(text.size(), MaxLength);
    // Never leave half of a multi-byte character behind.
    if (length < text.size())
        while (length > 0 && IsContinuationByte(text[length]))
            --length;
    std::string bounded(text.substr(0, length));
    std::replace_if(bounded.begin(), bounded.end(), IsControlCharacter, ' ');
    return bounded;
}

} // namespace ostra
