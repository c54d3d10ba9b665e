// The envelope editor frame with a minimal viewport: the layout of both
// forms, zoom limits and virtual sizes, and the pixel mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdint>
#include <string_view>
#include <vector>

#include "controls/ToolPanel.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "editors/instrument/envelopes/EnvelopePaintShape.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/IAppStateSerializer.h"
#include "model/parameters/ParameterController.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/project/ProjectBufferFlags.h"
#include "render/Theme.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"
#include "support/ViewStateBytes.h"
#include "EnvelopeEditorTestKinds.h"

namespace ostra::testing {
namespace {

// Lets zoom Y past the base's limits, to show that the base clamps anyway.
class UnboundedViewport : public UnitViewport {
public:
    using UnitViewport::UnitViewport;
    float ClampZoomY(float zoom) const override { return zoom; }
};

// Keeps one project and undo history for the whole test, but builds the window, root and editor
// afresh on each Make. Envelopes therefore survive a change of form or scaling, while references
// to an earlier editor don't.
class EnvelopeEditorGeometryTest : public ::testing::Test {
protected:
    // The returned reference is valid until the next call to Make or Reset. ViewportKind swaps the
    // viewport without touching the frame under test.
    template <typename ViewportKind = UnitViewport>
    EnvelopeEditor& Make(bool compact, float scale = 1.0f)
    {
        Reset();
        window = std::make_unique<FakeWindow>(scale);
        root = std::make_unique<TestRoot>(*window);
        auto made = std::make_unique<TestEnvelopeEditor<ViewportKind>>(window->Ctx(), compact);
        // Set while the pointer still has the concrete test type; it is stored as a plain
        // EnvelopeEditor right after.
        made->undo = &undo;
        editor = std::move(made);
        root->AddControl(editor.get());
        // The expected numbers in the tests start from this size, which is in pixels and isn't
        // multiplied by the scale.
        editor->Move(0, 0, 800, 400);
        return *editor;
    }
    void TearDown() override { Reset(); }
    // Goes from the inside out: the editor leaves the root and is destroyed, then the root, then
    // the window that the root was built on. Everything may be null, as on the first Make.
    void Reset()
    {
        if (root && editor)
            root->RemoveControl(editor.get());
        editor.reset();
        root.reset();
        window.reset();
    }
    // Adds a new instrument each time, so a test that needs the same envelope again has to keep
    // the pointer.
    Envelope* SquareEnvelope()
    {
        Generator* generator = project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Square);
        return generator->FindParamEnvelope(GeneratorParameters::Envelope);
    }
    // Puts a custom curve on the envelope parameter, for tests that need loop and release markers
    // at fractional positions. It gives null if the created envelope is of another type.
    CurveEnvelope* SquareCurveEnvelope()
    {
        Generator* generator = project.CreateInstrument("Pad")->CreateGenerator(GeneratorType::Square);
        const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Envelope);
        return dynamic_cast<CurveEnvelope*>(generator->CreateEnvelope(EnvelopeType::CustomCurve, param, false));
    }
    std::vector<uint8_t> SaveViewState()
    {
        // The qualifier is needed: without it the name would find this member instead of the
        // helper in the namespace.
        return testing::SaveViewState(&project, *editor, ProjectBufferFlags::UndoRedo);
    }
    void LoadViewState(const std::vector<uint8_t>& bytes, bool full)
    {
        testing::LoadViewState(&project, *editor, bytes, full, ProjectBufferFlags::UndoRedo);
    }

    // Declared before the undo manager, which keeps its address, and before the editor, so it is
    // destroyed after both.
    Project project{true};
    NoViewState appState;
    UndoRedoManager undo{&project, &appState};
    std::unique_ptr<FakeWindow> window;
    std::unique_ptr<TestRoot> root;
    std::unique_ptr<EnvelopeEditor> editor;
};

struct Rect {
    int x, y, w, h;
};

Rect Of(const Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

// The null check ends only this helper, not the calling test. The label tells which control of a
// layout was wrong.
void ExpectRect(const Control* c, Rect r, const char* what)
{
    ASSERT_NE(c, nullptr) << what;
    const Rect got = Of(*c);
    EXPECT_EQ(got.x, r.x) << what;
    EXPECT_EQ(got.y, r.y) << what;
    EXPECT_EQ(got.w, r.w) << what;
    EXPECT_EQ(got.h, r.h) << what;
}

TEST_F(EnvelopeEditorGeometryTest, FullFormPutsTheScaleLeftTheTimelineOnTopAndStretchesToItsSize)
{
    EnvelopeEditor& e = Make(false);
    ExpectRect(e.GetTimeline(), {0, 0, 800, 18}, "timeline");
    // The timeline takes the full width, so the scale starts below it and gets 400 - 18 = 382
    // rows. The viewport is left with 800 - 50 = 750 columns.
    ExpectRect(e.GetScale(), {0, 18, 50, 382}, "scale");
    ExpectRect(&e.GetViewport(), {50, 18, 750, 382}, "viewport");
    ExpectRect(e.Tools(), {800 - 260 - 10, 18 + 10, 260, 1}, "empty tool panel at the top right");
    EXPECT_EQ(e.TopDownMargins(), 16);
    EXPECT_EQ(e.ToolsSizeX(), 260);
    EXPECT_EQ(e.ToolsMargin(), 10);
}

TEST_F(EnvelopeEditorGeometryTest, CompactFormIsTheViewportBesideItsControlColumn)
{
    EnvelopeEditor& e = Make(true);
    EXPECT_EQ(e.GetScale(), nullptr);
    EXPECT_EQ(e.GetTimeline(), nullptr);
    EXPECT_EQ(e.Tools(), nullptr);
    // The control column takes its 180 pixels from the right, which leaves 620; without a timeline
    // the viewport has the full height.
    ExpectRect(&e.GetViewport(), {0, 0, 800 - 180, 400}, "viewport");
    EXPECT_EQ(e.TopDownMargins(), 12);
    EXPECT_EQ(e.CompactRightPanelSizeX(), 180);
}

TEST_F(EnvelopeEditorGeometryTest, SizesFollowTheDisplayScaling)
{
    EnvelopeEditor& full = Make(false, 2.0f);
    EXPECT_EQ(full.ToolsSizeX(), 520);
    EXPECT_EQ(full.ToolsMargin(), 20);
    EXPECT_EQ(full.TopDownMargins(), 32);
    // The fixed sizes double while the outer 800 by 400 stays, so the scale keeps 400 - 36 = 364
    // rows.
    ExpectRect(full.GetTimeline(), {0, 0, 800, 36}, "timeline");
    ExpectRect(full.GetScale(), {0, 36, 100, 364}, "scale");
    EnvelopeEditor& compact = Make(true, 2.0f);
    EXPECT_EQ(compact.TopDownMargins(), 24);
    EXPECT_EQ(compact.CompactRightPanelSizeX(), 360);
}

TEST_F(EnvelopeEditorGeometryTest, VirtualWidthHasFreeSpaceAfterTheEnvelopeOnlyInTheFullForm)
{
    struct Case {
        bool compact;
        float zoom;
        // Differs from the requested zoom where a limit applies: 100 is cut to 4 and 0.01 raised
        // to 0.5.
        float expectedZoom;
        // Full form at zoom 2: 750 * 2 - 1 = 1499 for the envelope, plus a quarter of the
        // viewport, 187.5 rounded up to 188. That second part is the same at every zoom, and the
        // compact form has none.
        int expectedWidth;
    };
    // Full viewport 750 wide: trunc(750 z − 1) + ceil(187.5); compact 620: trunc(620 z − 1).
    const Case cases[] = {
        {false, 1.0f, 1.0f, 749 + 188}, {false, 2.0f, 2.0f, 1499 + 188}, {false, 100.0f, 4.0f, 2999 + 188},
        {false, 0.01f, 0.5f, 374 + 188}, {true, 1.0f, 1.0f, 619},         {true, 4.0f, 4.0f, 2479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.compact ? "compact" : "full") << " zoom " << c.zoom);
        EnvelopeEditor& e = Make(c.compact);
        e.SetZoomX(c.zoom);
        EXPECT_FLOAT_EQ(e.ZoomX(), c.expectedZoom);
        EXPECT_EQ(e.VirtualSizeX(), c.expectedWidth);
    }
}

TEST_F(EnvelopeEditorGeometryTest, ZoomYStaysWithinOneToEightWhateverTheViewportAllows)
{
    for (bool unbounded : {false, true}) {
        EnvelopeEditor& e = unbounded ? Make<UnboundedViewport>(false) : Make(false);
        // Viewport 382 high, margins 16: trunc(350 z + 31).
        e.SetZoomY(20.0f);
        EXPECT_FLOAT_EQ(e.ZoomY(), 8.0f);
        // 350 * 8 + 31 = 2831. The size below is 16 less, so it leaves out one margin and not two.
        EXPECT_EQ(e.VirtualSizeY(), 2831);
        EXPECT_EQ(e.VirtualSizeYWithoutTopDownMargins(), 2815);
        e.SetZoomY(0.1f);
        EXPECT_FLOAT_EQ(e.ZoomY(), 1.0f);
        EXPECT_EQ(e.VirtualSizeY(), 381);
    }
}

TEST_F(EnvelopeEditorGeometryTest, PixelsMapToEnvelopeCoordinatesThroughZoomAndScroll)
{
    EnvelopeEditor& e = Make(false);
    Envelope* envelope = SquareEnvelope();
    ASSERT_NE(envelope, nullptr);
    e.StartEditEnvelope(envelope);
    const float low = envelope->MinGridValue(), high = envelope->MaxGridValue();
    // 750 wide; 382 high with margins of 16, so the grid range spans 350 rows.
    EXPECT_EQ(e.EnvelopeToPixelX(0.0f), 0);
    EXPECT_EQ(e.EnvelopeToPixelX(0.5f), 375);
    // Rows grow downwards: the highest value is at the top margin, the lowest at 16 + 350 = 366
    // and the middle at 16 + 175 = 191.
    EXPECT_EQ(e.EnvelopeToPixelY(high), 16);
    EXPECT_EQ(e.EnvelopeToPixelY(low), 366);
    EXPECT_EQ(e.EnvelopeToPixelY((low + high) / 2), 191);

    e.SetZoomX(2.0f);
    e.SetZoomY(2.0f);
    e.SetScrollX(100);
    e.SetScrollY(50);
    // 0.5 * 750 * 2 = 750 pixels into the content, less the scroll of 100.
    EXPECT_EQ(e.EnvelopeToPixelX(0.5f), 650);
    // The margin isn't zoomed: 16 + 350 * 2 = 716 before the scroll is taken off.
    EXPECT_EQ(e.EnvelopeToPixelY(low), 716 - 50);
    for (int px : {0, 137, 650}) {
        // A pixel has to survive the way to a value and back, or repeated conversions would make a
        // dragged point creep.
        EXPECT_EQ(e.EnvelopeToPixelX(e.PixelXToEnvelope(px)), px);
        EXPECT_EQ(e.EnvelopeToPixelY(e.PixelYToEnvelope(px / 2, false)), px / 2);
    }
    // Outside the margins values go beyond the range unless clamped.
    EXPECT_GT(e.PixelYToEnvelope(-60, false), envelope->MaxValue());
    // With a scroll of 50, row -60 is content row -10, which is 26 rows above the one that holds
    // the maximum.
    EXPECT_FLOAT_EQ(e.PixelYToEnvelope(-60, true), envelope->MaxValue());
}

// In the full form, whose free space after the envelope keeps its width at
// every zoom, so the ratio of virtual widths would slide the point away.
TEST_F(EnvelopeEditorGeometryTest, ZoomAtALocationKeepsTheEnvelopePointUnderThePointer)
{
    EnvelopeEditor& e = Make(false);
    e.StartEditEnvelope(SquareEnvelope());
    e.SetZoomX(2.0f);
    e.SetScrollX(300);
    const int x = 200;
    const float before = e.PixelXToEnvelope(x);
    // The second argument is a factor, so 2 becomes 4. The point at (300 + 200) / 1500 = 1/3 moves
    // to content pixel 1000, which needs a scroll of 800 to stay under x = 200.
    e.ZoomXAtLocation(x, 2.0f);
    EXPECT_FLOAT_EQ(e.ZoomX(), 4.0f);
    // The tolerance is the width of one pixel at zoom 4, since the scroll can only take whole
    // pixels.
    EXPECT_NEAR(e.PixelXToEnvelope(x), before, 1.0f / (4.0f * 750.0f));

    const int y = 120;
    const float value = e.PixelYToEnvelope(y, false);
    e.ZoomYAtLocation(y, 4.0f);
    EXPECT_FLOAT_EQ(e.ZoomY(), 4.0f);
    // At zoom 4 the grid range covers 4 * 350 = 1400 rows, which is where the divisor comes from.
    EXPECT_NEAR(e.PixelYToEnvelope(y, false), value, 2.0f / (4.0f * 350.0f));
}

TEST_F(EnvelopeEditorGeometryTest, MarkerUnderThePointerIsTheNearerWithinHalfTheRulerAndTiesGoToTheRelease)
{
    EnvelopeEditor& e = Make(false);
    CurveEnvelope* envelope = SquareCurveEnvelope();
    ASSERT_NE(envelope, nullptr);
    e.StartEditEnvelope(envelope);
    EXPECT_EQ(e.GetLoopOrReleaseAtPosition(150), -1) << "no markers";

    // At zoom 1, 0.2 lies at pixel 150, 0.4 at 300 and 0.6 at 450. So 159 is just within 9 pixels
    // of the loop and 160 is outside. 0.41 lies at 307.5: from 303 the loop is nearer, from 304
    // the release. With both at 0.4 the release wins.
    struct Case {
        float loop, release;
        int x, expected;
    };
    // Viewport 750 wide, ruler 18 high: markers pick within 9 pixels.
    const Case cases[] = {
        {0.2f, 0.6f, 150, 0},  {0.2f, 0.6f, 159, 0},  {0.2f, 0.6f, 160, -1}, {0.2f, 0.6f, 300, -1},
        {0.2f, 0.6f, 444, 1},  {0.4f, 0.4f, 300, 1},  {0.4f, 0.41f, 303, 0}, {0.4f, 0.41f, 304, 1},
        {0.4f, -1.0f, 305, 0}, {-1.0f, 0.4f, 295, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loop << " " << c.release << " at " << c.x);
        // A marker of -1 is absent and must not be picked, which the last two cases check with
        // only one marker set.
        envelope->SetLoopAndRelease(c.loop, c.release);
        EXPECT_EQ(e.GetLoopOrReleaseAtPosition(c.x), c.expected);
    }
}

TEST_F(EnvelopeEditorGeometryTest, ViewStateRestoresZoomAndScrollAndAnUnchangedViewGivesTheSameBytes)
{
    EnvelopeEditor& e = Make(false);
    Envelope* envelope = SquareEnvelope();
    e.StartEditEnvelope(envelope);
    e.SetZoomX(2.0f);
    e.SetZoomY(4.0f);
    e.SetScrollX(120);
    e.SetScrollY(340);
    const std::vector<uint8_t> saved = SaveViewState();
    // Saving must not change the view it saves, or an unchanged view would look different from one
    // save to the next.
    EXPECT_EQ(SaveViewState(), saved);

    // Takes the view away from the saved state, so each value checked after loading must have come
    // from the bytes.
    e.StartEditEnvelope(nullptr);
    e.SetZoomX(0.5f);
    e.SetScrollX(0);
    // Without the optional section only the envelope comes back.
    LoadViewState(saved, false);
    EXPECT_EQ(e.EditedEnvelope(), envelope);
    // The viewport has to follow the envelope that the editor restored, not stay on null.
    EXPECT_EQ(e.GetViewport().EditedEnvelope(), envelope);
    EXPECT_FLOAT_EQ(e.ZoomX(), 0.5f);
    EXPECT_EQ(e.ScrollX(), 0);

    LoadViewState(saved, true);
    EXPECT_FLOAT_EQ(e.ZoomX(), 2.0f);
    EXPECT_FLOAT_EQ(e.ZoomY(), 4.0f);
    EXPECT_EQ(e.ScrollX(), 120);
    EXPECT_EQ(e.ScrollY(), 340);
    // Saving the restored view gives the original bytes, which also covers state that isn't
    // compared one by one above.
    EXPECT_EQ(SaveViewState(), saved);
}

// A drag recomputed from its start on every move, as the viewports do it.
TEST_F(EnvelopeEditorGeometryTest, ViewportDragIsOneEnvelopeStepWithExactHashesAndFreesTheLock)
{
    EnvelopeEditor& e = Make(false);
    Envelope* envelope = SquareEnvelope();
    ASSERT_NE(envelope, nullptr);
    e.StartEditEnvelope(envelope);
    // The hash finds the envelope by id each time, so it describes what the project holds at that
    // moment, also after undo and redo.
    const int32_t id = envelope->Id();
    auto hash = [&] {
        ProjectHashBuffer buffer;
        project.FindEnvelope(id)->Serialize(buffer);
        return buffer.Hash();
    };
    const int32_t before = hash();
    const float delay = envelope->DelayTime();
    const int64_t version = envelope->PlayerVersion();
    // One pointer move of a drag. Begin takes the player's write lock and brings the model back to
    // its state before the drag, the change is applied, and end frees the lock. That happens on
    // every move, so the lock isn't held between moves.
    auto step = [&](CaptureOperationState state, float added) {
        e.ConditionalBeginEnvelopeTransaction(state, true);
        EXPECT_TRUE(project.IsPlayerWriteLockHeld());
        EXPECT_EQ(envelope->DelayTime(), delay) << "each move starts from the model before the drag";
        // Measured from the start of the drag and not from the last move, so the final value is
        // delay + 0.5 and not the sum, delay + 0.9.
        envelope->SetDelayTime(delay + added);
        e.ConditionalEndEnvelopeTransaction(state);
        EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    };
    step(CaptureOperationState::Starting, 0.1f);
    step(CaptureOperationState::Updating, 0.3f);
    step(CaptureOperationState::Ending, 0.5f);

    EXPECT_FLOAT_EQ(envelope->DelayTime(), delay + 0.5f);
    // Three moves, but a single step: the transaction opened by Starting is closed by Ending.
    EXPECT_EQ(undo.StepCount(), 1);
    EXPECT_GT(envelope->PlayerVersion(), version);
    const int32_t after = hash();
    EXPECT_NE(after, before);
    undo.Undo();
    // Comparing hashes of the whole serialized envelope shows that undo leaves no trace of the
    // intermediate moves either.
    EXPECT_EQ(hash(), before);
    undo.Redo();
    EXPECT_EQ(hash(), after);
}

TEST_F(EnvelopeEditorGeometryTest, WheelZoomsTimeOverViewportAndRulerAndValuesOverTheScale)
{
    EnvelopeEditor& e = Make(false);
    e.StartEditEnvelope(SquareEnvelope());
    struct Case {
        const char* where;
        // The ruler is 18 high and the scale 50 wide, so (400, 9) and (25, 200) are in the middle
        // of each strip.
        Point at;
        double turn;
        bool grows, timeAxis;
    };
    const Case cases[] = {
        {"viewport up", {400, 200}, 1.0, true, true},
        {"viewport down", {400, 200}, -1.0, false, true},
        {"timeline up", {400, 9}, 1.0, true, true},
        {"scale up", {25, 200}, 1.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // 2 lies inside the limits of both axes, 0.5 to 4 and 1 to 8, so neither direction is
        // stopped by a clamp. Setting it again keeps the cases independent.
        e.SetZoomX(2.0f);
        e.SetZoomY(2.0f);
        Wheel(*window, c.at, 0.0, c.turn);
        const float changed = c.timeAxis ? e.ZoomX() : e.ZoomY();
        // The other axis has to stay exactly as it was, which shows that the wheel acts on one
        // axis at a time.
        const float kept = c.timeAxis ? e.ZoomY() : e.ZoomX();
        EXPECT_FLOAT_EQ(kept, 2.0f);
        if (c.grows)
            EXPECT_GT(changed, 2.0f);
        else
            EXPECT_LT(changed, 2.0f);
    }
}

TEST_F(EnvelopeEditorGeometryTest, CaptionNamesInstrumentGeneratorAndEnvelopeOfABoundEnvelope)
{
    EnvelopeEditor& e = Make(false);
    // Checked before anything is bound, so this is the colour used when there is no envelope.
    EXPECT_EQ(e.EnvelopeColor(), Theme::LightGreyColor1);
    Envelope* envelope = SquareEnvelope();
    EXPECT_TRUE(EnvelopeEditor::IsValidEnvelope(envelope));
    EXPECT_FALSE(EnvelopeEditor::IsValidEnvelope(nullptr));
    e.StartEditEnvelope(envelope);
    EXPECT_TRUE(e.IsEditingValidEnvelope());
    EXPECT_EQ(e.EnvelopeColor(), envelope->ParameterController()->ParameterColor());
    ASSERT_EQ(e.EditingContext().Names.size(), 3u);
    EXPECT_EQ(e.EditingContext().Names[0], "Lead");
    e.StartEditEnvelope(nullptr);
    // The names have to go with the envelope, or the caption would keep naming something no longer
    // edited.
    EXPECT_TRUE(e.EditingContext().Names.empty());
}

TEST(EnvelopePaintShapeTest, ShapesSpanTheUnitSquareFromLeftToRight)
{
    ASSERT_EQ(EnvelopePaintShape::Count, 5);
    for (int shape = 0; shape < EnvelopePaintShape::Count; shape++) {
        SCOPED_TRACE(shape);
        const auto points = EnvelopePaintShape::Shape(shape);
        // Has to stop the test, because front and back of an empty list are undefined.
        ASSERT_GE(points.size(), 2u);
        EXPECT_EQ(points.front().x, 0.0f);
        EXPECT_EQ(points.back().x, 1.0f);
        // Equal neighbours pass this test, so a shape may contain a vertical jump; only a step
        // back to the left fails.
        EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](PointF a, PointF b) { return a.x < b.x; }));
        EXPECT_FALSE(EnvelopePaintShape::LocalizedNames[size_t(shape)].Value().empty());
    }
    EXPECT_EQ(EnvelopePaintShape::Shape(EnvelopePaintShape::Half)[2], PointF(0.5f, 0.0f));
    // The first index past the end gives an empty list, so callers can test for that instead of
    // checking the range.
    EXPECT_TRUE(EnvelopePaintShape::Shape(EnvelopePaintShape::Count).empty());
}

} // namespace
} // namespace ostra::testing
