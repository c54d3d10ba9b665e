/*
 * Converts between UTF-8 and UTF-16 and answers questions about UTF-16 text without keeping state.
 * Code points from U+10000 up become surrogate pairs, and the functions here treat a pair as one
 * character but tolerate lone halves.
 */
#include "controls/text/Utf16.h"

#include "render/text/Utf8.h"

namespace ostra::Utf16 {

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char32_t c = Utf8::Next(text, i);
        if (c >= 0x10000) {
            // The 20 bits left after the subtraction are split in two: U+1F600 gives v = 0xF600,
            // and so 0xD83D followed by 0xDE00.
            const char32_t v = c - 0x10000;
            out.push_back(char16_t(0xD800 + (v >> 10)));
            out.push_back(char16_t(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        char32_t c = text[i];
        const bool high = c >= 0xD800 && c < 0xDC00;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Skips the low half, already used in c; otherwise it would be written again as a
            // replacement character.
            i++;
        } else if (c >= 0xD800 && c < 0xE000) {
            // A lone half of a pair (a caret edit can split one) is not encodable.
            c = 0xFFFD;
        }
        Utf8::Append(out, c);
    }
    return out;
}

size_t IndexOfCodePoint(std::u16string_view text, size_t count)
{
    // A count beyond the end stops at the text's size. For "a", a pair and "b", a count of 2 gives
    // index 3.
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); n++) {
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        i += pair ? 2 : 1;
    }
    return i;
}

bool IsWhiteSpace(char16_t c)
{
    // A fixed list, so word boundaries do not vary with the locale. No-break spaces count as
    // separators too.
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace ostra::Utf16
