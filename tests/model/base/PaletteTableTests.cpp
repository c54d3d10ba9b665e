/*
 * Exercises the color table through its rotation counter and its lookups between color and index.
 * The first test sets the counter before drawing colors and restores the value it found, because
 * other users of Palette share it. The second ties each entry to the index hue + NumHues * shade,
 * then tries a color outside the table and indices out of range.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "model/base/Palette.h"

namespace ostra {
namespace {

TEST(PaletteTable, RotationStartsAtHueThirteenAndVisitsEveryEntryOnce)
{
    const int32_t saved = Palette::RotationIndex();
    Palette::SetRotationIndex(13);
    const uint32_t firstFour[] = {0xFFFFECB3u, 0xFFA5D6A7u, 0xFFBBDEFBu, 0xFFF48FB1u};
    for (const uint32_t argb : firstFour)
        EXPECT_EQ(uint32_t(Palette::GetRandomColor().ToArgb()), argb);

    Palette::SetRotationIndex(13);
    std::vector<int> seen;
    for (int i = 0; i < Palette::NumColors; ++i)
        seen.push_back(Palette::GetColorIndex(Palette::GetRandomColor()));
    // Sorting removes the visiting order, so a repeated or skipped entry shows up as a mismatch
    // with 0, 1, 2 and so on.
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < Palette::NumColors; ++i)
        EXPECT_EQ(seen[i], i);
    Palette::SetRotationIndex(saved);
}

TEST(PaletteTable, ClosestMatchAndIndexLookups)
{
    for (int shade = 0; shade < Palette::NumShades; ++shade)
        for (int hue = 0; hue < Palette::NumHues; ++hue) {
            const Color entry = Palette::ColorAt(hue, shade);
            EXPECT_EQ(Palette::GetClosestMatchingColor(entry), entry);
            EXPECT_EQ(Palette::GetColorIndex(entry), hue + Palette::NumHues * shade);
        }
    const Color nearestToRed = Palette::GetClosestMatchingColor(Color::FromArgb(255, 0, 0));
    EXPECT_EQ(uint32_t(nearestToRed.ToArgb()), 0xFFEF9A9Au);
    EXPECT_EQ(Palette::GetColorIndex(nearestToRed), 17);
    // The index lookup needs an exact entry and does not fall back to the nearest one, which has
    // index 17.
    EXPECT_EQ(Palette::GetColorIndex(Color::FromArgb(255, 0, 0)), -1);
    EXPECT_EQ(uint32_t(Palette::GetColorFromIndex(22).ToArgb()), 0xFFF8BBD0u);
    // Indices past the table give the first entry rather than read outside it.
    EXPECT_EQ(Palette::GetColorFromIndex(-1), Palette::ColorAt(0, 0));
    EXPECT_EQ(Palette::GetColorFromIndex(17 * 17), Palette::ColorAt(0, 0));
}

} // namespace
} // namespace ostra
