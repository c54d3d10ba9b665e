/*
 * Converts between UTF-8 strings and UTF-16LE bytes one code point at a time. AppendUtf16LE reads
 * with NextCodePoint and splits code points from 0x10000 up into surrogate pairs; DecodeUtf16LE
 * joins the pairs again and writes through AppendUtf8. Neither adds or strips a byte order mark,
 * length or terminator, so framing is left to the caller.
 */
#include "model/base/Utf16.h"

namespace ostra {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing `i` past it.
char32_t NextCodePoint(std::string_view s, size_t& i)
{
    // Needs i < s.size(). One byte is consumed before any check, so malformed input still moves
    // the caller's loop forward.
    const auto lead = static_cast<uint8_t>(s[i++]);
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kReplacement;
    }
    // E2 82 AC builds 0x2, then 0x82, then 0x20AC. A byte that does not continue the sequence is
    // left unread, so E2 82 41 gives U+FFFD followed by 'A'.
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
    }
    // Refusing encoded surrogates here keeps AppendUtf16LE from writing unpaired ones.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

void AppendUnit(char16_t unit, std::vector<uint8_t>& out)
{
    out.push_back(static_cast<uint8_t>(unit));
    out.push_back(static_cast<uint8_t>(unit >> 8));
}

void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

void AppendUtf16LE(std::string_view utf8, std::vector<uint8_t>& out)
{
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves v = 0xF600, which becomes the units 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            AppendUnit(static_cast<char16_t>(0xD800 + (v >> 10)), out);
            AppendUnit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)), out);
        } else {
            AppendUnit(static_cast<char16_t>(cp), out);
        }
    }
}

std::string DecodeUtf16LE(std::span<const uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    // The division drops an odd last byte.
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t k) { return char16_t(bytes[2 * k] | bytes[2 * k + 1] << 8); };
    for (size_t k = 0; k < units; ++k) {
        const char16_t u = unitAt(k);
        // The low unit is consumed only when it completes a pair. A high surrogate followed by 'A'
        // therefore becomes U+FFFD and the 'A' survives.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unitAt(k + 1) >= 0xDC00 && unitAt(k + 1) <= 0xDFFF) {
            const char16_t low = unitAt(++k);
            AppendUtf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00), out);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(kReplacement, out);
        } else {
            AppendUtf8(u, out);
        }
    }
    return out;
}

} // namespace ostra
