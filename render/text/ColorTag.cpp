/*
 * Tests for a colour tag at one position of decoded text and converts its digits to a colour,
 * which stays untouched on failure.
 */
#include "render/text/ColorTag.h"

namespace ostra::ColorTag {

namespace {

int HexDigit(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    return -1;
}

} // namespace

bool Read(std::u32string_view text, size_t i, Color& color)
{
    // Requires i to be inside the text; the separator's value is not tested.
    if (text[i] != U'<' || i + kLength > text.size())
        return false;
    int rgb[3] = {};
    for (int k = 0; k < 6; k++) {
        const int digit = HexDigit(text[i + 1 + size_t(k)]);
        if (digit < 0)
            return false;
        // Two digits per channel: f then 0 gives 15 * 16 + 0 = 240.
        rgb[k / 2] = rgb[k / 2] * 16 + digit;
    }
    color = Color(rgb[0], rgb[1], rgb[2], 255);
    return true;
}

} // namespace ostra::ColorTag
