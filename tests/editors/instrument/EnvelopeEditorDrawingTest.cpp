// What the envelope editor base draws for every kind, recorded headless:
// the loop band (up to the end of the envelope when there is no release),
// the time ruler's marker tooltip, and a value scale whose range is under
// half a major grid step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editors/instrument/envelopes/CurveViewport.h"
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"
#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "platform/settings/Settings.h"
#include "render/GraphicsLayer.h"
#include "render/Theme.h"
#include "support/CurveEnvelopeTestController.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"
#include "EnvelopeEditorTestKinds.h"

namespace ostra::testing {
namespace {

using testing_support::ShapedController;
using testing_support::ShapedParams;

constexpr int FramesPerWidth = 128;

// Frames as a sequence envelope has them: 128 fill the width at zoom 1.
class FramesViewport : public UnitViewport {
public:
    FramesViewport(const ControlContext& ctx, EnvelopeEditor& editor) : UnitViewport(ctx, editor)
    {
        // Makes one envelope unit a frame: frame 16 lies at 16 / 128 = 0.125 of the width at zoom
        // 1.
        SetBaseScaleX(1.0f / float(FramesPerWidth));
    }
    // Gives the envelope's length as a share of the base width, so 16 frames give 0.125. With
    // nothing edited, or another kind of envelope, it counts as one frame and the size stays above
    // zero.
    float GetBaseEnvelopeSizeX() const override
    {
        const auto* sequence = dynamic_cast<const SequenceEnvelope*>(EditedEnvelope());
        return float(sequence ? sequence->Length() : 1) / float(FramesPerWidth);
    }
};

// A parameter of the square voice that takes the kind and has no style of
// its own (a volume envelope always keeps a release).
const ParameterInfo& PlainParameter(Generator& generator, ParameterFlags allow)
{
    // Returns the first match in parameter order. The reference points into the generator's own
    // set, so it is valid no longer than that parameter is.
    for (const auto& p : generator.Parameters())
        if (p->HasFlag(allow) && !p->HasFlag(ParameterFlags::EnvelopeStyleVolume) &&
            !p->HasFlag(ParameterFlags::EnvelopeStyleChannel))
            return *p;
    throw std::logic_error("no plain parameter");
}

// Checks what reached the recorder rather than the editor's internal state. Each test binds an
// envelope with Show, draws a frame and compares the recorded primitives with positions computed
// by the editor's own mapping.
class EnvelopeEditorDrawingTest : public EnvelopeEditorProjectTest {
protected:
    // The loop band: the one fill in the band's colour.
    std::vector<DrawnPrimitive> Bands()
    {
        // Draws again on each call, so a test can change the model and read the resulting band
        // right away.
        window.RenderFrame();
        std::vector<DrawnPrimitive> bands;
        for (const DrawnPrimitive& p : window.Graphics().Of(PrimitiveKind::FillRectangle))
            if (p.color == Theme::DarkGreyColor4.Transparent(0x5C))
                bands.push_back(p);
        return bands;
    }

    // A new envelope of the kind on a plain parameter of the voice.
    template <typename Kind>
    Kind* FreshEnvelope(int32_t kind, ParameterFlags allow)
    {
        // Chosen by flag, so the same parameter comes back while the set is unchanged. An envelope
        // already on it is removed first, which ends the life of any pointer to it. The result is
        // null if the created envelope isn't of type Kind, so callers check it.
        const ParameterInfo& param = PlainParameter(*generator, allow);
        if (generator->FindParamEnvelope(param.Id()))
            generator->RemoveEnvelope(param.Id());
        return dynamic_cast<Kind*>(generator->CreateEnvelope(kind, param, false));
    }

    // EnvelopeToPixelX counts from the viewport's left edge while the recorded rectangles are in
    // window coordinates; this is the difference between them.
    int ViewportLeft() const { return editor->GetViewport().WindowRectangle().x; }
};

TEST_F(EnvelopeEditorDrawingTest, TheLoopBandRunsToTheReleaseOrWithoutOneToTheEndOfTheEnvelope)
{
    auto* curve = FreshEnvelope<CurveEnvelope>(EnvelopeType::CustomCurve, ParameterFlags::AllowCurveEnvelope);
    ASSERT_NE(curve, nullptr);
    EnvelopeEditor& e = Show(std::make_unique<TestEnvelopeEditor<>>(window.Ctx(), false), curve);

    struct Case {
        // A release of -1 means that there is none, and the band then has to run to 1, the end of
        // the curve.
        float loop, release, bandEnd;
    } cases[] = {{0.25f, 0.75f, 0.75f}, {0.5f, -1.0f, 1.0f}};
    for (const Case& c : cases) {
        // Changes the model behind an open editor; the next frame has to pick it up without
        // binding the envelope again.
        curve->SetLoopAndRelease(c.loop, c.release);
        const std::vector<DrawnPrimitive> bands = Bands();
        ASSERT_EQ(bands.size(), 1u) << c.release;
        EXPECT_EQ(bands[0].layer, int(GraphicsLayer::Background));
        EXPECT_FLOAT_EQ(bands[0].rect.x, float(ViewportLeft() + e.EnvelopeToPixelX(c.loop))) << c.release;
        EXPECT_FLOAT_EQ(bands[0].rect.x + bands[0].rect.width, float(ViewportLeft() + e.EnvelopeToPixelX(c.bandEnd)))
            << c.release;
    }
    // A release without a loop has nothing to shade.
    curve->SetLoopAndRelease(-1.0f, 0.5f);
    EXPECT_TRUE(Bands().empty());
}

TEST_F(EnvelopeEditorDrawingTest, ASequenceLoopWithoutReleaseIsShadedToItsLastFrame)
{
    auto* sequence = FreshEnvelope<SequenceEnvelope>(EnvelopeType::Sequence, ParameterFlags::AllowSequenceEnvelope);
    ASSERT_NE(sequence, nullptr);
    // The length is set first, so that frame 4 lies inside the sequence when the loop is placed.
    sequence->SetLength(16);
    sequence->SetLoopAndRelease(4, -1);
    // Both conditions are checked on the model first, so a wrong band below can be blamed on the
    // drawing.
    ASSERT_TRUE(sequence->HasLoopPoint());
    ASSERT_FALSE(sequence->HasReleasePoint());
    EnvelopeEditor& e = Show(std::make_unique<TestEnvelopeEditor<FramesViewport>>(window.Ctx(), false), sequence);

    const std::vector<DrawnPrimitive> bands = Bands();
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_FLOAT_EQ(bands[0].rect.x, float(ViewportLeft() + e.EnvelopeToPixelX(4.0f)));
    // The band ends at frame 16, the edge after the last frame (15), so that frame is shaded in
    // full.
    EXPECT_FLOAT_EQ(bands[0].rect.x + bands[0].rect.width, float(ViewportLeft() + e.EnvelopeToPixelX(16.0f)));
}

TEST_F(EnvelopeEditorDrawingTest, TheTimeRulerOffersTheMarkerDragOnlyOverAMarker)
{
    auto* curve = FreshEnvelope<CurveEnvelope>(EnvelopeType::CustomCurve, ParameterFlags::AllowCurveEnvelope);
    curve->SetLoopAndRelease(0.25f, 0.75f);
    EnvelopeEditor& e = Show(std::make_unique<TestEnvelopeEditor<>>(window.Ctx(), false), curve);
    // Taken from the control itself, and the pointer is kept at its middle row, so the moves below
    // land on the ruler and not on the viewport.
    const Rectangle ruler = e.GetTimeline()->WindowRectangle();
    const int y = ruler.y + ruler.height / 2;
    const std::string dragTip = "<MouseLeft><Drag> " + EnvelopeEditorTexts::MouseLoopReleaseTooltip.Value();

    MoveTo(window, Point(ViewportLeft() + e.EnvelopeToPixelX(0.75f) + 2, y));
    // The result is 1 over the release, 0 over the loop start and -1 over neither.
    EXPECT_EQ(e.GetViewport().HoverLoopRelease(), 1);
    EXPECT_EQ(e.GetTimeline()->ToolTip(), dragTip);
    // Two pixels to the left this time, so picking is exercised on both sides of a marker.
    MoveTo(window, Point(ViewportLeft() + e.EnvelopeToPixelX(0.25f) - 2, y));
    EXPECT_EQ(e.GetViewport().HoverLoopRelease(), 0);
    MoveTo(window, Point(ViewportLeft() + e.EnvelopeToPixelX(0.5f), y));
    EXPECT_EQ(e.GetViewport().HoverLoopRelease(), -1);
    // The hint has to go away again, not stay from the marker hovered before.
    EXPECT_EQ(e.GetTimeline()->ToolTip(), "");
}

TEST_F(EnvelopeEditorDrawingTest, TheRulersAndTheViewportClipOnePixelIntoTheirNeighbours)
{
    // No envelope is bound: the clip regions belong to the frame and don't depend on content.
    EnvelopeEditor& e = Show(std::make_unique<TestEnvelopeEditor<>>(window.Ctx(), false), nullptr);
    window.RenderFrame();
    // Finds the first pushed region whose four values are each within one pixel of the control's
    // rectangle. That is loose enough to accept the overhang being tested; the exact offsets are
    // checked afterwards. If none fits, it records a failure and returns an empty rectangle.
    auto clipOf = [&](const Control& c) -> RectangleF {
        const Rectangle r = c.WindowRectangle();
        for (const ClipEvent& clip : window.Graphics().clips)
            if (clip.push && std::abs(clip.rect.x - float(r.x)) <= 1.0f && std::abs(clip.rect.y - float(r.y)) <= 1.0f &&
                std::abs(clip.rect.width - float(r.width)) <= 1.0f && std::abs(clip.rect.height - float(r.height)) <= 1.0f)
                return clip.rect;
        ADD_FAILURE() << "no clip region over " << r.x << "," << r.y;
        return {};
    };
    // The four numbers are the differences in left, top, width and height between the clip region
    // and the control.
    auto expect = [&](const Control& c, float dx, float dy, float dw, float dh) {
        const Rectangle r = c.WindowRectangle();
        const RectangleF clip = clipOf(c);
        EXPECT_FLOAT_EQ(clip.x, float(r.x) + dx);
        EXPECT_FLOAT_EQ(clip.y, float(r.y) + dy);
        EXPECT_FLOAT_EQ(clip.width, float(r.width) + dw);
        EXPECT_FLOAT_EQ(clip.height, float(r.height) + dh);
    };
    // Starting one pixel further left and being one wider leaves the right edge in place. The
    // timeline does the same upwards, while the viewport grows at its right and bottom edges.
    expect(*e.GetScale(), -1.0f, 0.0f, 1.0f, 0.0f);
    expect(*e.GetTimeline(), 0.0f, -1.0f, 0.0f, 1.0f);
    expect(e.GetViewport(), 0.0f, 0.0f, 1.0f, 1.0f);
}

// A value range of 0.4 with a major step of 1 rounds to no major division;
// the scale and the snapping still need one to divide by.
TEST_F(EnvelopeEditorDrawingTest, AValueRangeUnderHalfAMajorStepStillDrawsTheScaleAndSnaps)
{
    // Declared before the envelope that points to it, so it is destroyed after it.
    ShapedController controller{nullptr, 7};
    controller.limit = 0.4f;
    AdsrEnvelope envelope(&controller, 8, &controller.Param(ShapedParams::Limited));
    auto& e = Show(std::make_unique<TestAdsrEditor>(window.Ctx(), false), &envelope);
    window.RenderFrame();

    const Rectangle scale = e.GetScale()->WindowRectangle();
    int scaleLines = 0;
    for (const DrawnPrimitive& p : window.Graphics().primitives) {
        // A division by zero would show up as an infinite or NaN coordinate, so each primitive of
        // the frame is checked, not just those of the scale.
        ASSERT_TRUE(std::isfinite(p.rect.x) && std::isfinite(p.rect.y) && std::isfinite(p.rect.width) &&
                    std::isfinite(p.rect.height));
        // A line is assigned to the scale by its left end alone; its row doesn't matter here.
        if (p.kind == PrimitiveKind::DrawLine && p.rect.x >= scale.x && p.rect.x < scale.x + scale.width)
            scaleLines++;
    }
    EXPECT_GT(scaleLines, 0);
    EXPECT_FALSE(window.Graphics().Texts().empty());

    CurveViewport& viewport = e.CurveEditor();
    viewport.SetEnableSnapY(true);
    // Both ends of the range and two values between them. The test doesn't fix where they snap to,
    // only that the result is finite and stays in range.
    for (float value : {0.0f, 0.13f, 0.31f, 0.4f}) {
        bool snapped = false;
        const float at = viewport.SnapY(value, snapped);
        EXPECT_TRUE(std::isfinite(at)) << value;
        EXPECT_GE(at, 0.0f) << value;
        EXPECT_LE(at, 0.4f) << value;
    }
    // The envelope and its controller are locals, while the editor belongs to the fixture. It has
    // to go now, or it would outlive what it points to.
    root.RemoveControl(editor.get());
    editor.reset();
}

} // namespace
} // namespace ostra::testing
