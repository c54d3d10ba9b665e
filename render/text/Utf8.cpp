/*
 * Converts between UTF-8 bytes and code points. Next decodes one character and advances the
 * caller's index, Decode repeats it until the bytes run out, and Encode runs Append over its
 * input. Next reads text[i] unchecked, so i must be below text.size().
 */
#include "render/text/Utf8.h"

namespace ostra::Utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

char32_t Next(std::string_view text, size_t& i)
{
    const auto b0 = (unsigned char)text[i];
    if (b0 < 0x80) {
        i++;
        return b0;
    }
    const int length = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (length == 0 || i + size_t(length) > text.size()) {
        i++;
        return kReplacement;
    }
    // The mask keeps the lead byte's payload bits. E2 82 AC starts as 2, becomes 0x82, then
    // 0x20AC.
    char32_t c = b0 & (0x7F >> length);
    for (int k = 1; k < length; k++) {
        const auto b = (unsigned char)text[i + size_t(k)];
        if (!IsContinuation(b)) {
            i++;
            return kReplacement;
        }
        c = c << 6 | (b & 0x3F);
    }
    // Smallest value that needs this length. E0 80 AF would otherwise read as a slash.
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        i++;
        return kReplacement;
    }
    i += size_t(length);
    return c;
}

void Decode(std::string_view text, std::u32string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();)
        out.push_back(Next(text, i));
}

void Append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Encode(std::u32string_view text)
{
    std::string out;
    // A lower bound, since each code point yields at least one byte.
    out.reserve(text.size());
    for (char32_t c : text)
        Append(out, c);
    return out;
}

} // namespace ostra::Utf8
