// The custom parameter controls in a real window under an X server, made by
// class name from the registry: the pictures show in the owner's colour, a
// click on the equalizer switches its labels, and a formula that does not
// compile shows the warning icon until a valid one is committed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "controls/PanelContainer.h"
#include "controls/parameters/ParameterTextBox.h"
#include "controls/parameters/ParameterCustomControlRegistry.h"
#include "editors/instrument/controls/CustomParameterControlsRegistration.h"
#include "editors/instrument/controls/ExpressionControl.h"
#include "editors/instrument/controls/FMAlgorithmControl.h"
#include "editors/instrument/controls/FrequencyResponseControl.h"
#include "editors/instrument/controls/RoomPicture.h"
#include "gallery/Gallery.h"
#include "generators/effects/FreeverbEffect.h"
#include "generators/expression/ExpressionGenerator.h"
#include "generators/fm/FMGeneratorParameters.h"
#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"
#include "render/Theme.h"
#include "startup/X11Screenshot.h"

#include "gallery/GalleryWindowTest.h"

namespace ostra::testing {
namespace {

// The stage's place in the window. Place adds it to each control's own position, so mouse moves
// and pixel checks can use window coordinates.
constexpr int kStageX = 10, kStageY = 50;
constexpr int kWidth = 600;

// The control belongs to the stage; this holds only a plain pointer to it, together with its top
// left corner.
struct Placed {
    Control* control;
    Point at; // in the window
};

class WindowCustomControls : public GalleryWindowTest {
protected:
    void SetUp() override
    {
        GalleryWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before anything uses the window.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Must come before BuildStage, which creates the controls through the registry by their
        // class names.
        RegisterCustomParameterControls();
        gallery = std::make_unique<gallery::Gallery>();
        ASSERT_TRUE(gallery->Open("parameters"));
        BuildStage();
        Settle();
    }
    void BuildStage()
    {
        const ControlContext& ctx = gallery->Controls().Context();
        // The scene's own panels make way; the stage is clipped like theirs, so
        // it draws on a layer of its own.
        for (Control* c : gallery->Root().Controls())
            if (dynamic_cast<PanelContainer*>(c))
                c->SetVisible(false);
        stage = gallery->Root().AddOwnedControl(std::make_unique<PanelContainer>(ctx, Theme::DarkGreyColor2, true));
        // Wide enough for two columns of 600 at x 20 and 640, the second ending at 1240. The fifth
        // effect starts at 20 + 4 * 114 = 476 and ends at 580.
        stage->Move(kStageX, kStageY, 1260, 640);
        stage->SetClipRegionEnabled(true);
        Channel* fx = project.Songs()[0]->CreateChannel(ChannelType::EffectChain, "FX");
        Instrument* instrument = project.CreateInstrument("Lead");
        int y = 20;
        // The tests reach the controls by index, so this order matters: the equalizer is 0 and the
        // reverb 4, in both effects and placed.
        for (HashName kind : {EffectType::Equalizer, EffectType::Filter, EffectType::BitCrusher, EffectType::Delay,
                              EffectType::Freeverb}) {
            Effect* effect = fx->CreateEffect(kind);
            effects.push_back(effect);
            placed.push_back(Place(*effect, 20, y, 104));
            // A height of 104 and a gap of 10.
            y += 114;
        }
        fm = instrument->CreateGenerator(int32_t(GeneratorType::FM4Op));
        // The right column carries on the numbering: the operator diagram is placed[5], the
        // envelope placed[6] and the formula box placed[7].
        placed.push_back(Place(*fm, 640, 20, 104, FMGeneratorParameters::AlgorithmControl));
        Generator* ym = instrument->CreateGenerator(int32_t(GeneratorType::YM2612FM));
        placed.push_back(Place(*ym, 640, 134, 77, YMFMGeneratorParameters::EnvelopeControl[0]));
        expression = static_cast<ExpressionGenerator*>(instrument->CreateGenerator(int32_t(GeneratorType::Expression)));
        placed.push_back(Place(*expression, 640, 231, 23, ExpressionGeneratorParameters::ExpressionControl));
    }
    // With an id of 0, a parameter that names a custom control is picked; otherwise the one with
    // that id. The loop does not stop at a match, so the last one found is used.
    Placed Place(IParameterProvider& provider, int x, int y, int height, int32_t id = 0)
    {
        const ParameterInfo* info = nullptr;
        for (const auto& p : provider.Parameters())
            if ((id == 0 && !p->CustomControl().empty()) || p->Id() == id)
                info = p.get();
        EXPECT_NE(info, nullptr);
        auto made = ParameterCustomControlRegistry::Create(info->CustomControl(), gallery->Controls().Context(),
                                                           &provider, *info);
        // Positioned while still held here, since ownership passes to the stage on the next line
        // and only the plain pointer remains.
        made->Move(x, y, kWidth, height);
        Control* raw = stage->AddOwnedControl(std::move(made));
        return {raw, Point(kStageX + x, kStageY + y)};
    }

    Screenshot Shot(const std::string& name)
    {
        // Lets pending input and drawing finish first, so the picture shows the result of whatever
        // the test did just before. Tests that click rely on this before they read the control's
        // state.
        Settle();
        Screenshot shot = CaptureGalleryWindow();
        EXPECT_FALSE(shot.Empty());
        shot.SavePng(std::string(OSTRA_BINARY_DIR) + "/" + name + ".png");
        return shot;
    }
    // Each colour channel is compared by itself: with the default tolerance, a wanted 200 accepts
    // 152 to 248.
    static bool Near(const Screenshot& s, Point p, Color c, int tolerance = 48)
    {
        const unsigned char* px = s.At(p.x, p.y);
        return std::abs(px[0] - c.R()) <= tolerance && std::abs(px[1] - c.G()) <= tolerance &&
               std::abs(px[2] - c.B()) <= tolerance;
    }
    // Counts pixels whose brightness differs at all, so a change of hue at equal brightness is not
    // seen. Right and Bottom are excluded, and the area has to lie inside both pictures.
    static int DifferingPixels(const Screenshot& a, const Screenshot& b, Rectangle r)
    {
        int n = 0;
        for (int y = r.y; y < r.Bottom(); y++)
            for (int x = r.x; x < r.Right(); x++)
                n += a.Brightness(x, y) != b.Brightness(x, y);
        return n;
    }

    Project project{true};
    PanelContainer* stage = nullptr;
    std::vector<Effect*> effects;
    Generator* fm = nullptr;
    ExpressionGenerator* expression = nullptr;
    std::vector<Placed> placed;
};


TEST_F(WindowCustomControls, PicturesShowInTheOwnersColour)
{
    const Screenshot shot = Shot("custom-controls");
    // The equalizer and the reverb sit on the same effect channel, so one colour serves for both
    // checks.
    const Color channel = effects[0]->ParameterColor();
    // The flat equalizer's curve lies on the 0 dB row, three pixels wide.
    const Point eq = placed[0].at;
    const int zeroRow = FrequencyResponseControl::GridRow(0, 104);
    for (int x : {100, 300, 500})
        EXPECT_TRUE(Near(shot, Point(eq.x + x, eq.y + zeroRow), channel)) << "equalizer at " << x;
    // The reverb's room: its left wall at the middle height.
    auto* reverb = static_cast<FreeverbEffect*>(effects[4]);
    RoomPicture room;
    // Builds the same outline from the effect's own values and the control's size, so the expected
    // wall position is computed and not written down as a number.
    BuildRoomPicture(reverb->RoomSize(), 0.0f, reverb->Width(), kWidth, 104, room);
    const Point rv = placed[4].at;
    bool wall = false;
    // Looks at five columns around the wall, and one match is enough, so rounding by a pixel or
    // two does not matter.
    for (int dx = -2; dx <= 2; dx++)
        wall = wall || Near(shot, Point(rv.x + room.left + dx, rv.y + 52), channel);
    EXPECT_TRUE(wall) << "room outline";
    // The operator boxes in the instrument's colour.
    auto* diagram = static_cast<FMAlgorithmControl*>(placed[5].control);
    // Without this check, an empty diagram would pass the loop below without testing a single box.
    ASSERT_EQ(diagram->RenderInfo().size(), 4u);
    for (const auto& op : diagram->RenderInfo())
        EXPECT_TRUE(Near(shot, Point(placed[5].at.x + op.Rect.x + 3, placed[5].at.y + op.Rect.y + op.Rect.height / 2),
                         fm->ParameterColor()))
            << "box " << op.Label;
}

TEST_F(WindowCustomControls, ClickOnTheEqualizerSwitchesItsLabels)
{
    const Point eq = placed[0].at;
    const Rectangle labels(eq.x, eq.y, kWidth, 20);
    // The top is at 104 - 13 - 2 = 89 pixels below the control's own top.
    const Rectangle bottomLabel(eq.x, eq.y + 104 - 104 / 8 - 2, 80, 16);
    const Screenshot before = Shot("custom-controls-eq-db");
    XDoTool("mousemove " + std::to_string(eq.x + 300) + " " + std::to_string(eq.y + 60));
    XDoTool("click 1");
    const Screenshot after = Shot("custom-controls-eq-hz");
    // Read after the second picture, because taking it gives the click time to be handled.
    EXPECT_TRUE(static_cast<FrequencyResponseControl*>(placed[0].control)->DisplayFrequencies());
    EXPECT_GT(DifferingPixels(before, after, labels), 20) << "frequency labels at the top";
    EXPECT_GT(DifferingPixels(before, after, bottomLabel), 10) << "the -60 dB label went";
}

TEST_F(WindowCustomControls, InvalidFormulaShowsTheWarningIconUntilAValidOne)
{
    auto* box = static_cast<ExpressionControl*>(placed[7].control);
    const Point at = placed[7].at;
    // Only the right end of the box is compared. The formulas differ between the pictures, and
    // their text at the left would otherwise count as a change.
    const Rectangle iconArea(at.x + kWidth - 40, at.y, 40, 23);
    // Taken with the initial formula; both later pictures are measured against this one.
    const Screenshot valid = Shot("custom-controls-formula");
    // A commit of the box, as Enter makes it; the stage is no keyboard focus
    // container of the gallery, so typed keys do not reach the box here.
    auto enter = [&](const std::string& formula) {
        XDoTool("mousemove " + std::to_string(at.x + 100) + " " + std::to_string(at.y + 11));
        // Real mouse clicks 60 ms apart, so the box sees a double click and opens its editor,
        // which the next lines need.
        XDoTool("click --repeat 2 --delay 60 1");
        EXPECT_TRUE(box->TextBox()->IsEditing()) << "a double click starts editing";
        box->TextBox()->Editor().SetText(formula);
        // Passing true ends the editing with a commit, so the new text reaches the generator.
        box->TextBox()->StopEditText(true);
    };
    enter("t+");
    EXPECT_EQ(expression->Expression(), "t+");
    EXPECT_FALSE(box->CompilationSucceeded());
    const Screenshot warned = Shot("custom-controls-formula-warning");
    EXPECT_GT(DifferingPixels(valid, warned, iconArea), 20) << "the warning icon shows";
    enter("t*2");
    EXPECT_EQ(expression->Expression(), "t*2");
    EXPECT_TRUE(box->CompilationSucceeded());
    const Screenshot cleared = Shot("custom-controls-formula-cleared");
    // Allows a few stray pixels, far below the more than 20 that the icon has to change.
    EXPECT_LT(DifferingPixels(valid, cleared, iconArea), 5) << "the warning icon went";
}

} // namespace
} // namespace ostra::testing
