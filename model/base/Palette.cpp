/*
 * Hands out colours from a constant table of 17 hues by 2 shades and snaps other colours to it.
 * The rotation and GetColorIndex number the entries alike: the hues of shade 0 first, then those
 * of shade 1. The rotation position is one static value shared by the whole program; Serialize
 * passes it through without a range check, and GetRandomColor wraps it on use.
 */
#include "model/base/Palette.h"

#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// ARGB, lighter shade first.
constexpr uint32_t kColors[Palette::NumHues][Palette::NumShades] = {
    {0xFFFFCDD2, 0xFFEF9A9A}, {0xFFF8BBD0, 0xFFF48FB1}, {0xFFE1BEE7, 0xFFCE93D8}, {0xFFD1C4E9, 0xFFB39DDB},
    {0xFFC5CAE9, 0xFF9FA8DA}, {0xFFBBDEFB, 0xFF90CAF9}, {0xFFB3E5FC, 0xFF81D4FA}, {0xFFB2EBF2, 0xFF80DEEA},
    {0xFFB2DFDB, 0xFF80CBC4}, {0xFFC8E6C9, 0xFFA5D6A7}, {0xFFDCEDC8, 0xFFC5E1A5}, {0xFFF0F4C3, 0xFFE6EE9C},
    {0xFFFFF9C4, 0xFFFFF59D}, {0xFFFFECB3, 0xFFFFE082}, {0xFFFFE0B2, 0xFFFFCC80}, {0xFFFFCCBC, 0xFFFFAB91},
    {0xFFD7CCC8, 0xFFBCAAA4},
};

} // namespace

// The table is read without a bounds check, so hue must be 0 to 16 and shade 0 or 1.
Color Palette::ColorAt(int hue, int shade)
{
    return Color::FromArgb(static_cast<int32_t>(kColors[hue][shade]));
}

Color Palette::GetRandomColor()
{
    // A rotation index restored from a damaged snapshot must not index
    // outside the table.
    int32_t i = nextColorIdx_ % NumColors;
    if (i < 0)
        i += NumColors;
    // 13 shares no factor with 34, so all 34 colours come up before one repeats. From the initial
    // 13 the next indices are 26, 5 and 18; 26 is hue 9 of shade 1.
    nextColorIdx_ = (i + 13) % NumColors;
    return ColorAt(i % NumHues, i / NumHues);
}

Color Palette::GetClosestMatchingColor(Color color)
{
    Color best = ColorAt(0, 0);
    float bestDistance = 1000.0f;
    for (int shade = 0; shade < NumShades; ++shade) {
        for (int hue = 0; hue < NumHues; ++hue) {
            const Color entry = ColorAt(hue, shade);
            if (entry == color)
                return entry;
            const float distance = Color::Distance(entry, color);
            // The strict comparison keeps the earlier entry on a tie, so shade 0 wins over shade
            // 1.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = entry;
            }
        }
    }
    return best;
}

int Palette::GetColorIndex(Color color)
{
    for (int shade = 0; shade < NumShades; ++shade)
        for (int hue = 0; hue < NumHues; ++hue)
            if (ColorAt(hue, shade) == color)
                return hue + NumHues * shade;
    return -1;
}

Color Palette::GetColorFromIndex(int index)
{
    // Out-of-table indices would read past the table; give the first entry.
    if (index < 0 || index / NumHues >= NumHues)
        return ColorAt(0, 0);
    return ColorAt(index / NumHues, index % NumShades);
}

void Palette::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(nextColorIdx_);
}

} // namespace ostra
