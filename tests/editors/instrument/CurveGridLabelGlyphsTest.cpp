// The curve grid's unit signs are drawn from the embedded interface fonts:
// the quarter-note sign of beat labels and the pi of phase labels.
#include <gtest/gtest.h>

#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "render/text/FontCollection.h"
#include "render/text/Fonts.h"

namespace ostra::testing {
namespace {

TEST(CurveGridLabelGlyphs, TheQuarterNoteAndPiSignsHaveGlyphsInTheShippedFonts)
{
    const DpiScaling dpi(1.0f, 1.0f);
    RecordingBackend graphics(dpi, true);
    Fonts fonts(graphics);
    for (const Font* font : {fonts.FontVerySmall, fonts.FontSmall}) {
        for (char32_t sign : {U'\u2669', U'\u03C0'}) {
            SCOPED_TRACE(::testing::Message() << "U+" << std::hex << uint32_t(sign) << " size " << font->Size());
            int fontIndex = -1;
            EXPECT_GE(font->Collection()->GetGlyphIndex(sign, fontIndex), 1);
            EXPECT_GE(fontIndex, 0);
            char32_t checked = sign;
            EXPECT_TRUE(font->Collection()->EnsureCharValid(checked));
            EXPECT_EQ(checked, sign) << "not replaced by '?'";
            const CharInfo& info = font->GetCharInfo(sign);
            EXPECT_TRUE(info.rasterized);
            EXPECT_NE(info.texture, 0) << "the glyph has pixels";
            EXPECT_GT(info.xadvance, 0.0f);
        }
        EXPECT_GT(font->MeasureString("1/4\xE2\x99\xA9"), font->MeasureString("1/4"));
    }
}

} // namespace
} // namespace ostra::testing
