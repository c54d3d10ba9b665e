#include <gtest/gtest.h>

#include "render/text/FontCollection.h"

namespace ostra {
namespace {

// The caption's separator is drawn: some embedded font holds the arrow.
TEST(CaptionArrowGlyphTest, TheInterfaceFontsDrawTheArrow)
{
    for (const auto* list : {&FontCollection::FontListRegular(), &FontCollection::FontListBold()}) {
        FontCollection fonts(*list);
        int fontIndex = -1;
        EXPECT_GT(fonts.GetGlyphIndex(U'\u2192', fontIndex), 0);
        EXPECT_GE(fontIndex, 0);
        char32_t arrow = U'\u2192';
        EXPECT_TRUE(fonts.EnsureCharValid(arrow));
    }
}

} // namespace
} // namespace ostra
