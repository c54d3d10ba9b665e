// The sequence envelope editor on a real project, driven through the
// window's input: frame mapping and zoom, freehand strokes, the selection,
// the value change of both scaling modes, the markers, the clipboard, keys,
// the view state through undo, settings and what the viewport draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/ToolPanel.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/parameters/ParameterControlBase.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"
#include "editors/instrument/envelopes/SequenceViewport.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Clipboard.h"
#include "model/project/IAppStateSerializer.h"
#include "model/project/Project.h"
#include "model/project/ProjectBufferFlags.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "platform/editorsettings/SequenceEnvelopeEditorSettings.h"
#include "platform/input/Shortcut.h"
#include "platform/settings/Settings.h"
#include "render/Theme.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/MemoryClipboard.h"
#include "support/TestRoot.h"
#include "support/ViewStateBytes.h"

namespace ostra::testing {
namespace {

// At zoom 8 the viewport shows 128 / 8 = 16 frames, so this length fills it exactly. Tests also
// use literal frame numbers up to 15, so a shorter envelope would put them out of range.
constexpr int Frames = 16;
// The value of GLFW_MOD_CONTROL, passed as the modifier bits of a simulated key press.
constexpr int GlfwModControl = 2;

// The editor reads its settings section when built, as after start-up.
class EditorSettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Settings::InitEditorSettings(); }
};

// Registered during static initialization, because googletest wants its environments before
// RUN_ALL_TESTS. Googletest takes ownership and deletes the object, so this pointer is kept only
// to give the registration a place to run.
[[maybe_unused]] ::testing::Environment* const editorSettingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new EditorSettingsEnvironment);

// Undo snapshots carry the editor's view state, as the application's do.
class EditorAppState : public IAppStateSerializer {
public:
    // Between Reset and the end of Make there is no editor to ask. An empty optional section is
    // written then, so taking a snapshot at that moment does not touch a destroyed editor.
    void Serialize(ProjectBuffer& buffer, bool serializeFullAppState) override
    {
        if (editor) {
            editor->Serialize(buffer, serializeFullAppState);
            return;
        }
        if (buffer.BeginOptionalSection(serializeFullAppState))
            buffer.EndOptionalSection();
    }
    EditorScrollContainer* editor = nullptr;
};

class TestSequenceEditor : public SequenceEnvelopeEditor {
public:
    // EnvelopeEditorPane is a virtual base, so the most derived class has to construct it, and the
    // arguments the classes between pass to it are ignored. The history is bound as a reference
    // after the bases are built and must outlive the editor.
    TestSequenceEditor(const ControlContext& ctx, bool compact, UndoRedoManager& undo)
        : EnvelopeEditorPane(ctx, compact), SequenceEnvelopeEditor(ctx, compact), undo(undo)
    {
    }
    UndoRedoManager* Undo() const override { return &undo; }

    UndoRedoManager& undo;
};

// Keeps one envelope, project and undo history for a whole test, while Make can replace the editor
// and its root at any point. Tests turn frames and values into window points with At, send input
// through the window, and then read the envelope, the selection and the step count.
class SequenceEnvelopeEditorTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but still runs TearDown, which is why Reset has to
    // cope with a root and an editor that were never made.
    void SetUp() override
    {
        Generator* generator = project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Square);
        const ParameterInfo& pan = *generator->Parameters().Find(GeneratorParameters::Pan);
        envelope = dynamic_cast<SequenceEnvelope*>(generator->CreateEnvelope(EnvelopeType::Sequence, pan, false));
        ASSERT_NE(envelope, nullptr);
        // The tests write their values and clamping results for a range of -1 to 1, so a parameter
        // with other limits would make those numbers meaningless. Checking it here stops the test
        // early with a clear cause.
        ASSERT_FLOAT_EQ(envelope->MinValue(), -1.0f);
        ASSERT_FLOAT_EQ(envelope->MaxValue(), 1.0f);
        envelope->MarkCustomPreset();
        envelope->SetLength(Frames);
        // 0.5 everywhere but a ramp of small steps on frames 8..11.
        for (int i = 0; i < Frames; i++)
            envelope->Values()[size_t(i)] = 0.5f;
        Make(false);
    }
    void TearDown() override
    {
        appState.editor = nullptr;
        Reset();
    }
    // Builds a fresh editor on the same envelope and history, in the full or the compact form.
    // References to the former editor dangle afterwards, so callers use the returned one.
    SequenceEnvelopeEditor& Make(bool compact)
    {
        Reset();
        root = std::make_unique<TestRoot>(window);
        editor = std::make_unique<TestSequenceEditor>(window.Ctx(), compact, undo);
        root->AddControl(editor.get());
        root->keyboardReceivers.push_back(editor.get());
        editor->Move(0, 0, 800, 400);
        editor->StartEditEnvelope(envelope);
        // 16 frames fill the 750-pixel viewport: 46.875 pixels a frame.
        editor->SetZoomX(8.0f);
        editor->SetScrollX(0);
        // Set last, so that undo snapshots go to the new editor only once it has its envelope,
        // zoom and scroll.
        appState.editor = editor.get();
        return *editor;
    }
    // The order matters: snapshots stop reaching the editor first, then the root lets go of its
    // plain pointer, and only then is the editor destroyed. The root goes last, along with its
    // list of keyboard receivers. Calling this with nothing built does nothing.
    void Reset()
    {
        appState.editor = nullptr;
        if (root && editor)
            root->RemoveControl(editor.get());
        editor.reset();
        root.reset();
    }
    SequenceEnvelopeEditor::SequenceViewport& View() const { return editor->SequenceEditor(); }
    // The window point at the middle of a frame and at a value.
    Point At(float frame, float value) const
    {
        // The half frame keeps the point away from frame borders, where rounding to a pixel could
        // pick the neighbour. Frame 2 gives 2.5 × 46.875 = 117.2, well inside its pixels 94 to
        // 140.
        return View().ControlToWindow(
            Point(editor->EnvelopeToPixelX(frame + 0.5f), editor->EnvelopeToPixelY(value)));
    }
    // The way back from At. A point sits on a whole pixel row, so the value it stands for differs
    // slightly from the one asked for, and exact checks compare with this result instead.
    float ValueAtRow(Point windowPoint) const
    {
        return editor->PixelYToEnvelope(View().WindowToControl(windowPoint).y, true);
    }
    // Hashes all that the envelope serializes, so one comparison shows whether undo brought back
    // the whole envelope and not just its values.
    int32_t EnvelopeHash() const
    {
        ProjectHashBuffer buffer;
        envelope->Serialize(buffer);
        return buffer.Hash();
    }
    // Returns a copy, so a list taken before an edit still holds the old values after it.
    std::vector<float> Values() const { return envelope->Values(); }
    void Select(std::initializer_list<int> frames)
    {
        editor->ClearSelection();
        for (int f : frames)
            editor->SelectFrame(f);
    }
    std::vector<int> Selected() const { return editor->SelectedFrames().GetSetBits(); }
    std::vector<uint8_t> SaveViewState()
    {
        // The qualifier is needed: inside this method the plain name finds the member itself and
        // hides the free function of the same name. Here testing means ostra::testing, not
        // googletest's namespace.
        return testing::SaveViewState(&project, *editor, ProjectBufferFlags::UndoRedo);
    }
    void LoadViewState(const std::vector<uint8_t>& bytes, bool full)
    {
        testing::LoadViewState(&project, *editor, bytes, full, ProjectBufferFlags::UndoRedo);
    }
    void Drag(Point from, Point to, int button = 0)
    {
        // Apart in time, so that two drags from one place make no double click.
        window.now += 1.0;
        // The pointer jumps to its target in a single move, so whatever lies between has to be
        // filled in by the editor.
        Press(window, from, button);
        MoveTo(window, to);
        Release(window, button);
    }

    // The order of these members matters, as they are destroyed from last to first. The history
    // points to the project and the app state, and the editor refers to the history, so each is
    // declared after what it uses.
    FakeWindow window;
    Project project{true};
    EditorAppState appState;
    UndoRedoManager undo{&project, &appState};
    std::unique_ptr<TestRoot> root;
    std::unique_ptr<TestSequenceEditor> editor;
    // A plain pointer that the fixture never deletes. It stays the same when Make replaces the
    // editor.
    SequenceEnvelope* envelope = nullptr;
    MemoryClipboard clipboard;
};

TEST_F(SequenceEnvelopeEditorTest, ZoomOneShows128FramesPerWidthAndZoomStaysWithinAQuarterToEight)
{
    SequenceEnvelopeEditor& e = *editor;
    e.SetZoomX(1.0f);
    EXPECT_EQ(e.EnvelopeToPixelX(128.0f), 750);
    EXPECT_EQ(e.EnvelopeToPixelX(64.0f), 375);
    // At zoom 1 a frame is 750 / 128 = 5.86 pixels wide, so pixel 374 would be frame 63 of a
    // longer envelope.
    EXPECT_EQ(View().FrameAtPixelX(374), 15) << "frames past the end clamp to the last";
    e.SetZoomX(8.0f);
    EXPECT_EQ(View().FrameAtPixelX(0), 0);
    // The border between frames 0 and 1 lies at 46.875, so pixel 46 still belongs to frame 0 and
    // pixel 47 is the first of frame 1.
    EXPECT_EQ(View().FrameAtPixelX(46), 0);
    EXPECT_EQ(View().FrameAtPixelX(47), 1);
    EXPECT_EQ(View().FrameAtPixelX(-30), 0);
    for (auto [asked, kept] : {std::pair{100.0f, 8.0f}, {0.01f, 0.25f}}) {
        e.SetZoomX(asked);
        EXPECT_FLOAT_EQ(e.ZoomX(), kept);
    }
    // The best fit shows the envelope over three quarters of the width or less.
    e.BestFitZoom();
    // Integer arithmetic makes the upper limit 562 + 1 = 563 pixels, the extra one allowing for
    // rounding. The lower limit of 375 keeps a fit that shrinks the envelope too far from passing.
    EXPECT_LE(e.EnvelopeToPixelX(float(Frames)), 750 * 3 / 4 + 1);
    EXPECT_GT(e.EnvelopeToPixelX(float(Frames)), 750 / 2);
}

TEST_F(SequenceEnvelopeEditorTest, FastStrokeFillsTheSkippedFramesOnALineAndIsOneStep)
{
    const int32_t before = EnvelopeHash();
    const std::vector<float> original = Values();
    // Only frames 2 and 9 are touched by the pointer, and frames 3 to 8 have to come from the line
    // between them. Seven steps lead from -0.5 to 0.9, about 0.2 each, so frame 5 ends near 0.1.
    const Point from = At(2.0f, -0.5f), to = At(9.0f, 0.9f);
    const float v0 = ValueAtRow(from), v1 = ValueAtRow(to);
    Press(window, from);
    // The lock has to be free between input events, because a stroke lasts as long as the button
    // is held and the player would otherwise wait all that time.
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    MoveTo(window, to);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    Release(window);
    for (int i = 0; i < Frames; i++) {
        SCOPED_TRACE(i);
        if (i < 2 || i > 9)
            EXPECT_FLOAT_EQ(envelope->Values()[size_t(i)], original[size_t(i)]);
        else
            EXPECT_NEAR(envelope->Values()[size_t(i)], v0 + (v1 - v0) * float(i - 2) / 7.0f, 1e-5f);
    }
    EXPECT_TRUE(envelope->IsCustomPreset());
    EXPECT_EQ(undo.StepCount(), 1);
    const int32_t after = EnvelopeHash();
    EXPECT_NE(after, before);
    undo.Undo();
    EXPECT_EQ(EnvelopeHash(), before);
    undo.Redo();
    EXPECT_EQ(EnvelopeHash(), after);
}

TEST_F(SequenceEnvelopeEditorTest, SnappedStrokeLandsEveryFrameOnTheValueGrid)
{
    editor->SetEnableSnapY(true);
    Drag(At(3.0f, 0.13f), At(6.0f, 0.71f));
    const ParameterInfo& pan = *envelope->Parameter();
    const float step = pan.MinorGrid();
    for (int i = 3; i <= 6; i++) {
        const float v = envelope->Values()[size_t(i)];
        // The remainder is the signed distance to the nearest multiple, so a value just under a
        // grid line also gives nearly zero. With a step of 0.1, 0.2999 gives -0.0001, where fmod
        // would give 0.0999.
        EXPECT_NEAR(std::remainder(v, step), 0.0f, 1e-4f) << "frame " << i << " value " << v;
    }
}

TEST_F(SequenceEnvelopeEditorTest, RightDragSelectsTheFramesBetweenPressAndPointer)
{
    // Dragged from right to left and also upwards: the range has to be put in order, and the
    // height must play no part.
    Drag(At(9.0f, 0.0f), At(5.0f, 0.8f), 1);
    EXPECT_EQ(Selected(), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_FALSE(editor->IsSelectionRectValid()) << "the band goes when the drag ends";
    EXPECT_EQ(editor->MobileGizmoCenterFrame(), 7);
    EXPECT_EQ(undo.StepCount(), 0);
    EXPECT_EQ(Values(), std::vector<float>(Frames, 0.5f)) << "selecting changes no value";
}

// The pressed frame follows the pointer. Relative keeps the others' ratios
// to it, also when it is negative (dividing by its magnitude would turn
// every value's sign); Absolute moves all by the same amount.
TEST_F(SequenceEnvelopeEditorTest, DragOnTheSelectionChangesEverySelectedValueByItsMode)
{
    struct Case {
        const char* what;
        int32_t mode;
        float pressed, target;
        std::vector<float> others, expectedOthers;
    };
    // The first case scales by 1.0 / 0.5 = 2, so 0.75 becomes 1.5 and is clamped to 1. The second
    // scales by -0.3 / -0.5 = 0.6 and keeps every sign. A pressed value of zero has no ratio, so
    // the whole selection goes to zero. The last adds 0.3, and 0.9 is clamped from 1.2.
    const Case cases[] = {
        {"relative doubles", SequenceValueScalingMode::Relative, 0.5f, 1.0f, {0.25f, -0.2f, 0.75f},
         {0.5f, -0.4f, 1.0f}},
        {"relative from a negative frame", SequenceValueScalingMode::Relative, -0.5f, -0.3f, {-0.25f, 0.5f, -1.0f},
         {-0.15f, 0.3f, -0.6f}},
        {"relative from zero", SequenceValueScalingMode::Relative, 0.0f, 0.6f, {0.25f, -0.5f, 0.9f},
         {0.0f, 0.0f, 0.0f}},
        {"absolute", SequenceValueScalingMode::Absolute, 0.0f, 0.3f, {0.25f, -0.5f, 0.9f}, {0.55f, -0.2f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight to the envelope and so not an undo step. The cases share one history,
        // which is why steps are counted from the start of each drag.
        envelope->Values()[4] = c.pressed;
        envelope->Values()[6] = c.others[0];
        envelope->Values()[7] = c.others[1];
        envelope->Values()[10] = c.others[2];
        Select({4, 6, 7, 10});
        editor->SetScaleMode(c.mode);
        const std::vector<float> start = Values();
        const Point press = At(4.0f, c.pressed);
        const Point target = At(4.0f, c.target);
        // Rows are whole pixels: the change is what the rows stand for.
        const float delta = ValueAtRow(target) - ValueAtRow(press);
        const int steps = undo.StepCount();
        Press(window, press);
        // A detour that shows whether moves add up. In the absolute case frame 7 goes from -0.5 to
        // -1.4, clamped to -1; going on from there by 1.2 would end at 0.2 instead of the expected
        // -0.2.
        MoveTo(window, At(4.0f, -0.9f));
        MoveTo(window, target);
        Release(window);
        EXPECT_EQ(undo.StepCount(), steps + 1) << "one drag, one step";
        EXPECT_FALSE(project.IsPlayerWriteLockHeld());
        // Doubles the gap between the change asked for and the one the pixel rows can express, as
        // scaling can enlarge a rounding error.
        const float tolerance = 2.0f * std::abs(delta - (c.target - c.pressed)) + 1e-5f;
        EXPECT_NEAR(envelope->Values()[4], c.pressed == 0.0f && c.mode == SequenceValueScalingMode::Relative
                                              ? 0.0f
                                              : c.target,
                    tolerance + 0.01f);
        const int others[] = {6, 7, 10};
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(envelope->Values()[size_t(others[k])], c.expectedOthers[size_t(k)], 0.02f)
                << "frame " << others[k];
        for (int i : {0, 5, 8, 15})
            EXPECT_FLOAT_EQ(envelope->Values()[size_t(i)], start[size_t(i)]) << "unselected frame " << i;
    }
}

// Each move starts again from the values at the press, so the path the
// pointer took does not matter and undo gives the press's values back.
TEST_F(SequenceEnvelopeEditorTest, ValueChangeIsRecomputedFromThePressAndUndoesToTheExactHash)
{
    editor->SetScaleMode(SequenceValueScalingMode::Relative);
    envelope->Values()[3] = 0.4f;
    envelope->Values()[9] = -0.2f;
    Select({3, 9});
    const int32_t before = EnvelopeHash();
    const Point press = At(3.0f, 0.4f);
    Press(window, press);
    // The path passes both signs and several sizes, yet only the last stop counts: 0.6 / 0.4 = 1.5
    // takes frame 9 from -0.2 to about -0.3.
    for (float v : {0.9f, -0.8f, 0.1f, 0.6f}) {
        MoveTo(window, At(3.0f, v));
        EXPECT_FALSE(project.IsPlayerWriteLockHeld());
    }
    Release(window);
    // Taken from the value actually reached, so the ratio can be checked tightly without the error
    // of the pixel row.
    const float k = envelope->Values()[3] / 0.4f;
    // The press's row stands for its value to within a row.
    EXPECT_NEAR(envelope->Values()[3], ValueAtRow(At(3.0f, 0.6f)), 2.0f / 350.0f) << "where the pointer ended";
    EXPECT_NEAR(envelope->Values()[9], -0.2f * k, 1e-5f) << "the ratio to the pressed frame is kept";
    EXPECT_EQ(undo.StepCount(), 1);
    const int32_t after = EnvelopeHash();
    undo.Undo();
    EXPECT_EQ(EnvelopeHash(), before);
    undo.Redo();
    EXPECT_EQ(EnvelopeHash(), after);
}

TEST_F(SequenceEnvelopeEditorTest, MarkersMoveInTheRulerAndPushEachOther)
{
    envelope->SetLoopAndRelease(4, 8);
    auto& ruler = *editor->GetTimeline();
    // Markers stand on the border before a frame, so no half frame is added here. The ruler also
    // covers the width of the value scale, which shifts its pixels to the right of the viewport's.
    auto rulerAt = [&](int boundary) {
        return ruler.ControlToWindow(Point(editor->EnvelopeToPixelX(float(boundary)) + editor->ScaleSizeX(), 9));
    };
    struct Case {
        const char* what;
        int loop, release, grab, to;
        int expectedLoop, expectedRelease;
    };
    // Release has to stay at least one frame after loop and no later than the length, 16. Dropping
    // it on 4 leaves the loop alone and gives 5, while dropping it on 2 takes the loop to 2 and
    // release to 3. Moving the loop to 11 pushes release to 12.
    const Case cases[] = {
        {"release later", 4, 8, 8, 12, 4, 12},
        {"release to the end", 4, 8, 8, 20, 4, 16},
        {"release left of the loop pulls it", 4, 8, 8, 2, 2, 3},
        {"release onto the loop stays one after", 4, 8, 8, 4, 4, 5},
        {"loop right of the release pushes it", 4, 8, 4, 11, 11, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        envelope->SetLoopAndRelease(c.loop, c.release);
        const int steps = undo.StepCount();
        MoveTo(window, rulerAt(c.grab));
        // The drop lands three pixels beyond the border, so the marker has to settle on the nearby
        // frame border without an exact hit.
        Drag(rulerAt(c.grab), rulerAt(c.to) + Point(3, 0));
        EXPECT_EQ(int(envelope->Loop()), c.expectedLoop);
        EXPECT_EQ(int(envelope->Release()), c.expectedRelease);
        EXPECT_EQ(undo.StepCount(), steps + 1);
    }
}

TEST_F(SequenceEnvelopeEditorTest, RulerRightDragSelectsAndARightClickOffersSelectAllAndClear)
{
    auto& ruler = *editor->GetTimeline();
    auto rulerAt = [&](float frame) {
        return ruler.ControlToWindow(Point(editor->EnvelopeToPixelX(frame) + editor->ScaleSizeX(), 9));
    };
    Drag(rulerAt(3.5f), rulerAt(6.5f), 1);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_TRUE(window.app.menusShown.empty()) << "a drag opens no menu";

    // Click does not advance the clock as Drag does, so the time is moved on here to keep this
    // press from pairing with the previous one as a double click.
    window.now += 1.0;
    Click(window, rulerAt(10.5f), 1);
    ASSERT_EQ(window.app.menusShown.size(), 1u);
    EXPECT_EQ(window.app.menusShown.back(), 2u) << "select all and clear";
    editor->ClearSelection();
    window.now += 1.0;
    Click(window, rulerAt(10.5f), 1);
    ASSERT_EQ(window.app.menusShown.size(), 2u);
    EXPECT_EQ(window.app.menusShown.back(), 1u) << "select all only";
}

TEST_F(SequenceEnvelopeEditorTest, CopyLeavesHolesAndPasteRepeatsThePatternAtTheFirstSelectedFrame)
{
    // Each value names the frame it came from, so 0.10 found elsewhere can only be a copy of frame
    // 2.
    for (int i = 0; i < Frames; i++)
        envelope->Values()[size_t(i)] = float(i) / 20.0f;
    Select({2, 3, 6});
    ASSERT_TRUE(editor->CanCopy());
    editor->Copy();
    const std::optional<std::vector<float>> copied = Clipboard::LoadSequenceEnvelopeValues();
    ASSERT_TRUE(copied);
    // The copy spans the first to the last selected frame, 2 to 6. Frames 4 and 5 were not
    // selected and are stored as NaN, which needs isnan because NaN equals nothing, not even
    // itself.
    ASSERT_EQ(copied->size(), 5u);
    EXPECT_FLOAT_EQ((*copied)[0], 0.10f);
    EXPECT_FLOAT_EQ((*copied)[1], 0.15f);
    EXPECT_TRUE(std::isnan((*copied)[2]));
    EXPECT_TRUE(std::isnan((*copied)[3]));
    EXPECT_FLOAT_EQ((*copied)[4], 0.30f);
    EXPECT_EQ(window.app.notifications.back(), SequenceEnvelopeEditor::ValuesCopiedToast.Value());

    const int32_t before = EnvelopeHash();
    // Only the first selected frame, 10, sets the place. The copied offsets 0, 1 and 4 land on 10,
    // 11 and 14, while the holes leave 12 and 13 as they were, although 13 was selected.
    Select({10, 13});
    ASSERT_TRUE(editor->CanPaste());
    editor->Paste();
    EXPECT_FLOAT_EQ(envelope->Values()[10], 0.10f);
    EXPECT_FLOAT_EQ(envelope->Values()[11], 0.15f);
    EXPECT_FLOAT_EQ(envelope->Values()[12], 12.0f / 20.0f);
    EXPECT_FLOAT_EQ(envelope->Values()[13], 13.0f / 20.0f);
    EXPECT_FLOAT_EQ(envelope->Values()[14], 0.30f);
    EXPECT_EQ(Selected(), (std::vector<int>{10, 11, 14}));
    EXPECT_EQ(undo.StepCount(), 1);
    EXPECT_FALSE(project.IsPlayerWriteLockHeld());

    // Past the end the pattern is cut; the frames before stay.
    Select({13});
    editor->Paste();
    // From 13 the last value would land on frame 17, past the end, and frame 15 falls on a hole.
    // That leaves 13 and 14 as the only frames written and selected.
    EXPECT_FLOAT_EQ(envelope->Values()[13], 0.10f);
    EXPECT_FLOAT_EQ(envelope->Values()[14], 0.15f);
    EXPECT_EQ(Selected(), (std::vector<int>{13, 14}));
    undo.Undo();
    undo.Undo();
    EXPECT_EQ(EnvelopeHash(), before);
}

TEST_F(SequenceEnvelopeEditorTest, PastedValuesAreClampedAndAnEmptyClipboardOrSelectionDoesNothing)
{
    Clipboard::SaveSequenceEnvelopeValues(std::vector<float>{3.0f, -7.0f});
    Select({0});
    editor->Paste();
    EXPECT_FLOAT_EQ(envelope->Values()[0], 1.0f);
    EXPECT_FLOAT_EQ(envelope->Values()[1], -1.0f);

    editor->ClearSelection();
    EXPECT_FALSE(editor->CanCopy());
    // The clipboard still holds values here, so it is the missing selection alone that rules out
    // pasting.
    EXPECT_FALSE(editor->CanPaste());
    clipboard.stored.clear();
    Select({5});
    const int steps = undo.StepCount();
    editor->Paste();
    EXPECT_EQ(undo.StepCount(), steps);
    EXPECT_FLOAT_EQ(envelope->Values()[5], 0.5f);
}

TEST_F(SequenceEnvelopeEditorTest, EscapeAlwaysClearsAndSelectAllWorksOnlyInTheFocusEditor)
{
    Shortcut selectAll("Select All", "SelectAll", Keys::A, ModifierKeys::Control);
    Shortcut* previous = Settings::SelectAllShortcut;
    // The settings now point to a local object. The old pointer has to be put back before the test
    // returns, so the checks in between are EXPECTs: a failed ASSERT would leave early and skip
    // that.
    Settings::SelectAllShortcut = &selectAll;

    window.SetKeyboardFocusEditor(nullptr);
    TypeKey(window, Keys::A, GlfwModControl);
    EXPECT_FALSE(editor->AnyFramesSelected()) << "not the focus editor";
    Select({3, 4});
    TypeKey(window, Keys::Escape);
    EXPECT_FALSE(editor->AnyFramesSelected()) << "Escape clears without the focus";

    window.SetKeyboardFocusEditor(editor.get());
    TypeKey(window, Keys::A, GlfwModControl);
    EXPECT_EQ(int(Selected().size()), Frames);
    EXPECT_EQ(editor->MobileGizmoCenterFrame(), (Frames - 1) / 2);
    TypeKey(window, Keys::Escape);
    EXPECT_FALSE(editor->AnyFramesSelected());
    Settings::SelectAllShortcut = previous;
}

TEST_F(SequenceEnvelopeEditorTest, ViewStateCarriesSelectionGizmoSecondsAndModeAndComesBackWithUndo)
{
    Select({1, 5, 15});
    // Deliberately not the middle of the selected range, which would be 8, so a load that worked
    // the centre out again would be noticed.
    editor->SetMobileGizmoCenterFrame(5);
    editor->SetDisplaySeconds(true);
    editor->SetScaleMode(SequenceValueScalingMode::Relative);
    const std::vector<uint8_t> saved = SaveViewState();
    EXPECT_EQ(SaveViewState(), saved) << "an unchanged view gives the same bytes";

    // Everything the saved bytes carry is changed first, so what is found after loading can only
    // have come from them.
    editor->ClearSelection();
    editor->SetMobileGizmoCenterFrame(-1);
    editor->SetDisplaySeconds(false);
    editor->SetScaleMode(SequenceValueScalingMode::Absolute);
    editor->StartEditEnvelope(static_cast<SequenceEnvelope*>(nullptr));
    LoadViewState(saved, false);
    EXPECT_EQ(editor->SeqEnvelope(), envelope) << "the envelope reference is always read";
    EXPECT_FALSE(editor->AnyFramesSelected()) << "the optional section is skipped";
    LoadViewState(saved, true);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 5, 15}));
    EXPECT_EQ(editor->MobileGizmoCenterFrame(), 5);
    EXPECT_TRUE(editor->DisplaySeconds());
    EXPECT_EQ(editor->ScaleMode(), SequenceValueScalingMode::Relative);
    EXPECT_EQ(SaveViewState(), saved);

    // A paste's step restores the selection it started from.
    Clipboard::SaveSequenceEnvelopeValues(std::vector<float>{0.1f});
    Select({2});
    editor->Paste();
    Select({7, 8});
    // The selection was changed to 7 and 8 after the paste, so finding frame 2 again shows that
    // the step carries the view state as well as the values.
    undo.Undo();
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    undo.Redo();
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
}

TEST_F(SequenceEnvelopeEditorTest, LengthChangesKeepTheSurvivingSelectionAndMarkerChecksUseTheEnds)
{
    Select({2, 9, 15});
    envelope->SetLength(10);
    // The length was changed on the envelope itself, so the editor's selection has to be fitted to
    // it by hand.
    editor->ResizeSelectionArray();
    EXPECT_EQ(Selected(), (std::vector<int>{2, 9}));
    envelope->SetLength(Frames);
    editor->ResizeSelectionArray();
    EXPECT_EQ(Selected(), (std::vector<int>{2, 9})) << "bits of removed frames do not come back";
    // With false the result is a frame and stops at the last one, 15. With true it is a border,
    // which may also lie at the end of the envelope, 16.
    EXPECT_EQ(editor->ClampEnvelopeFrame(40, false), Frames - 1);
    EXPECT_EQ(editor->ClampEnvelopeFrame(40, true), Frames);
    EXPECT_EQ(editor->ClampEnvelopeFrame(-3, true), 0);
}

TEST_F(SequenceEnvelopeEditorTest, SecondsCountAtTheUpdateRateOverTheAdvanceRate)
{
    project.SetUpdateFrequencyHz(1000);
    envelope->SetAdvanceRate(10);
    envelope->MarkCustomPreset();
    envelope->SetLength(200);
    editor->StartEditEnvelope(envelope);
    // 1000 updates a second with one step every 10 updates give 100 frames a second.
    EXPECT_FLOAT_EQ(View().FramesPerSecond(), 100.0f);
    // Frames about 23 pixels wide, with frame 96 at the left edge.
    editor->SetZoomX(4.0f);
    // Zoom 4 shows 128 / 4 = 32 frames of 23.4375 pixels, so frame 96 starts at 2250 pixels.
    // Frames 96 to 128 are then in view, including frame 100.
    editor->SetScrollX(96 * 750 * 4 / 128);
    editor->SetDisplaySeconds(true);
    window.RenderFrame();
    const std::vector<std::string> texts = window.Graphics().Texts();
    auto shown = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(shown("1s") || shown("1.0s") || shown("1 s")) << "frame 100 is one second";
    bool rateLine = false;
    for (const std::string& t : texts)
        rateLine = rateLine || (t.find("100") != std::string::npos && t.find("1000") != std::string::npos);
    EXPECT_TRUE(rateLine) << "the caption names 100 frames per second of 1000 Hz";
}

// The compact form labels its frames in the viewport, having no ruler.
TEST_F(SequenceEnvelopeEditorTest, FrameLabelsStopBeforeTheEndAndASingleFrameHasOneLabel)
{
    for (int length : {1, 4}) {
        SCOPED_TRACE(length);
        envelope->SetLength(length);
        Make(true);
        window.RenderFrame();
        const std::vector<std::string> texts = window.Graphics().Texts();
        // Runs one past the last frame on purpose, as the closing border must have no label.
        // Length 1 therefore shows 0 and no 1.
        for (int b = 0; b <= length; b++) {
            const auto shown = std::count(texts.begin(), texts.end(), std::to_string(b));
            EXPECT_EQ(shown, b < length ? 1 : 0) << "label " << b;
        }
    }
}

TEST_F(SequenceEnvelopeEditorTest, BarsRiseFromTheMinimumAndSelectedOnesAreOutlinedInWhite)
{
    envelope->Values()[3] = 1.0f;
    envelope->Values()[5] = -1.0f;
    Select({5});
    window.RenderFrame();
    // Primitives are recorded in window coordinates while the editor's conversions are relative to
    // the viewport, so its position is added to each of them.
    const Point origin = View().WindowPosition();
    const float base = float(origin.y + editor->EnvelopeToPixelY(-1.0f));
    const float top = float(origin.y + editor->EnvelopeToPixelY(1.0f));
    const float x3 = float(origin.x + editor->EnvelopeToPixelX(3.0f));
    bool tallBar = false, whiteOutline = false;
    for (const DrawnPrimitive& p : window.Graphics().primitives) {
        // Rows count downwards, so the maximum is the rectangle's upper edge and the minimum its
        // lower one. The width is not checked.
        if (p.kind == PrimitiveKind::FillRectangle && std::abs(p.rect.x - x3) < 1.0f &&
            std::abs(p.rect.y - top) < 1.0f && std::abs(p.rect.y + p.rect.height - base) < 1.0f)
            tallBar = true;
        if (p.layer == 2 && p.color == Theme::WhiteColor &&
            std::abs(p.rect.x - float(origin.x + editor->EnvelopeToPixelX(5.0f))) < 2.0f)
            whiteOutline = true;
    }
    EXPECT_TRUE(tallBar) << "frame 3 at the maximum spans the whole range";
    EXPECT_TRUE(whiteOutline) << "the selected frame is outlined in white on the top layer";
}

TEST_F(SequenceEnvelopeEditorTest, LoopWithoutReleaseIsShadedFromTheLoopToTheEnd)
{
    // A release of -1 means there is none, so the band has no marker to stop at and runs on to the
    // end of frame 15.
    envelope->SetLoopAndRelease(4, -1);
    window.RenderFrame();
    const Point origin = View().WindowPosition();
    const float x0 = float(origin.x + editor->EnvelopeToPixelX(4.0f));
    const float x1 = float(origin.x + editor->EnvelopeToPixelX(float(Frames)));
    const Color band = Theme::DarkGreyColor4.Transparent(0x5C);
    bool found = false;
    for (const DrawnPrimitive& p : window.Graphics().Of(PrimitiveKind::FillRectangle))
        found = found || (p.color == band && std::abs(p.rect.x - x0) < 1.0f &&
                          std::abs(p.rect.x + p.rect.width - x1) < 1.0f);
    EXPECT_TRUE(found);
}

// The modulation table of the FDS voice steps once per update and has no time.
TEST_F(SequenceEnvelopeEditorTest, AParameterWithoutTimeControlHidesTimeAndDisplayAndCountsFrames)
{
    // Positions in the tool panel's list of sections, which have to follow the order in which the
    // editor adds them.
    constexpr int Time = 2, Display = 5;
    const auto sectionShown = [&](int key) { return editor->Tools()->Sections()[size_t(key)].Button->Visible(); };
    EXPECT_TRUE(sectionShown(Time));
    EXPECT_TRUE(sectionShown(Display));
    Generator* fds = project.CreateInstrument("Wave")->CreateGenerator(GeneratorType::NesFds);
    auto* table = dynamic_cast<SequenceEnvelope*>(fds->FindParamEnvelope(HashName("ModulationTable")));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->NoTimeControl());
    // Turned on before the switch, so that the editor has to turn it off itself when it gets an
    // envelope without time.
    editor->SetDisplaySeconds(true);
    editor->StartEditEnvelope(table);
    EXPECT_FALSE(sectionShown(Time));
    EXPECT_FALSE(sectionShown(Display));
    EXPECT_FALSE(editor->DisplaySeconds());
    editor->StartEditEnvelope(envelope);
    EXPECT_TRUE(sectionShown(Time));
    EXPECT_TRUE(sectionShown(Display));
}

TEST_F(SequenceEnvelopeEditorTest, SettingsKeepSnapAndSectionExpansions)
{
    auto& settings = Settings::GetCustomEditorSettings<SequenceEnvelopeEditorSettings>();
    // The settings are shared by the whole process and read whenever an editor is built. Without
    // this copy, put back at the end, later tests would start with snapping on and a folded
    // section.
    const SequenceEnvelopeEditorSettings saved = settings;
    editor->SetEnableSnapY(true);
    editor->Tools()->SetSectionExpanded(0, false);
    editor->SaveSettings();
    EXPECT_TRUE(settings.SnapY);
    EXPECT_FALSE(settings.ToolShapeExpanded);
    EXPECT_TRUE(settings.ToolTimeExpanded);
    // A newly built editor has to pick the saved values up from the settings, which shows that
    // they do not just live on in the old one.
    SequenceEnvelopeEditor& again = Make(false);
    EXPECT_TRUE(again.EnableSnapY());
    EXPECT_FALSE(again.Tools()->IsSectionExpanded(0));
    settings = saved;
}

TEST_F(SequenceEnvelopeEditorTest, CompactFormHasItsControlColumnAndNoToolPanel)
{
    SequenceEnvelopeEditor& e = Make(true);
    EXPECT_EQ(e.Tools(), nullptr);
    ASSERT_NE(e.LengthControl(), nullptr);
    ASSERT_NE(e.RateControl(), nullptr);
    // Rows of the 180-wide column at the right of the viewport.
    EXPECT_GE(e.LengthControl()->Left(), e.GetViewport().Right());
    EXPECT_GT(e.RateControl()->Top(), e.LengthControl()->Top());
    EXPECT_LE(e.LengthControl()->Right(), e.Width());
    // The resize has to lay the column out again, so the check below reads the control's new
    // position.
    e.Move(0, 0, 600, 104);
    EXPECT_LE(e.RateControl()->Bottom(), 104) << "the four rows fit the panel's 104-pixel editor";
}

} // namespace
} // namespace ostra::testing
