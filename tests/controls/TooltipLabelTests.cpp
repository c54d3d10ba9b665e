// The tooltip line: texts laid out from the right edge, key names as caps.
#include <gtest/gtest.h>

#include "controls/TooltipLabel.h"
#include "render/DpiScaling.h"
#include "support/FakeWindow.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// A label from x = 100 with a width of 500, so texts are laid out leftwards from 600. The 14-pixel
// atlas image gives the mouse button name something to draw.
struct LabelFixture {
    explicit LabelFixture(float scaling = 1.0f) : window(scaling, Point(800, 100))
    {
        window.Graphics().AddAtlasImage("MouseLeft", 14, 15);
        label = std::make_unique<TooltipLabel>(window.Ctx());
        label->Move(100, 0, 500, 40);
        root.AddControl(label.get());
    }
    std::vector<DrawnPrimitive> Draw(const std::string& tooltip, PrimitiveKind kind)
    {
        label->SetToolTip(tooltip);
        // Clears after the text is set, so the result holds only what the next frame draws.
        window.Graphics().primitives.clear();
        window.RenderFrame();
        return window.Graphics().Of(kind);
    }

    // Declared before root, which is built from it, and so destroyed after root and label.
    FakeWindow window;
    TestRoot root{window};
    std::unique_ptr<TooltipLabel> label;
};

TEST(TooltipLabel, KeyCapsStandRightToLeftOneScaledPixelApart)
{
    for (float scaling : {1.0f, 2.0f}) {
        LabelFixture f(scaling);
        // Each cap's name is centred in a box that starts at the cap.
        const auto caps = f.Draw("<Ctrl><Shift><Z>", PrimitiveKind::DrawText);
        ASSERT_EQ(caps.size(), 3u) << scaling;
        // The control's bounds are in pixels and do not grow with the scaling, while cap widths
        // do. At scale 1 the caps start at 584, 551 and 522; at scale 2 at 568, 502 and 444.
        // Drawing runs from the right, so Z comes first.
        const float right = 600.0f;
        const float px = scaling;
        const auto w = [&](float units) { return units * scaling; };
        EXPECT_FLOAT_EQ(caps[0].rect.x, right - w(16)) << "Z ends at the right edge";
        EXPECT_FLOAT_EQ(caps[1].rect.x, right - w(16) - w(32) - px);
        EXPECT_FLOAT_EQ(caps[2].rect.x, right - w(16) - w(32) - w(28) - 2 * px);
        EXPECT_FLOAT_EQ(caps[0].rect.y, w(12)) << "one line at 12 units";
        EXPECT_EQ(caps[0].text, "Z");
        EXPECT_EQ(caps[2].text, "Ctrl");
    }
}

TEST(TooltipLabel, ImagesPlainTextLinesAndUnknownNames)
{
    LabelFixture f;
    const Font* font = f.label->GetFonts().FontMedium;
    auto texts = f.Draw("<MouseLeft> Play", PrimitiveKind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, " Play");
    EXPECT_FLOAT_EQ(texts[0].rect.x, 600.0f - float(font->MeasureString(" Play")));
    const auto images = f.Draw("<MouseLeft> Play", PrimitiveKind::DrawTextureAtlas);
    ASSERT_EQ(images.size(), 1u);
    // The image stands directly left of the text, which keeps its leading space.
    EXPECT_FLOAT_EQ(images[0].rect.x, 600.0f - float(font->MeasureString(" Play")) - 14.0f);
    EXPECT_FLOAT_EQ(images[0].rect.y, 12.0f + 2.0f) << "mouse glyphs sit 2 units lower";

    // A name without an image is drawn as text. Within a line the rightmost piece is recorded
    // first, so " word" is entry 0, "Nonsense" entry 1, and the second line follows 17 units
    // lower.
    texts = f.Draw("<Nonsense> word\nsecond", PrimitiveKind::DrawText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "Nonsense") << "no brackets drawn";
    EXPECT_FLOAT_EQ(texts[0].rect.y, 4.0f) << "two lines start at 4 units";
    EXPECT_FLOAT_EQ(texts[2].rect.y, 4.0f + 17.0f);

    EXPECT_TRUE(f.Draw("\n\n", PrimitiveKind::DrawText).empty());
    EXPECT_EQ(f.Draw("\n\n", PrimitiveKind::FillRectangle).size(), 1u) << "just the background";
}

} // namespace
} // namespace ostra::testing
