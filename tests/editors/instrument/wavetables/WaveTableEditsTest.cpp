// Every edit of the wave-table editor is one wave-table step that undo and
// redo take back and forth exactly, with the player lock free after it and
// values clamped to the set's range.
#include <gtest/gtest.h>

#include "WaveTableFixture.h"
#include "editors/instrument/envelopes/SequenceValueScalingMode.h"
#include "model/project/TransactionScope.h"
#include "controls/Container.h"
#include "controls/ToolPanel.h"
#include "controls/parameters/ParameterSlider.h"
#include "model/samples/Sample.h"
#include "model/samples/WaveTableSetParameters.h"
#include "platform/input/Keys.h"
#include "platform/input/Shortcut.h"
#include "platform/settings/Settings.h"

namespace ostra::testing {
namespace {

using WaveTableEditsTest = WaveTableEditorTest;

// The drag has just two points, so the frames between them get no mouse event of their own and
// must be filled in by the editor. Frame 8 of the rightward stroke lies halfway and expects 40 +
// 160 * 0.5 = 120. Leftwards, frame 6 gives t = (6 - 12) / (4 - 12) = 0.75 and expects 160.
TEST_F(WaveTableEditsTest, AStrokeFillsTheFramesItSkipsInEitherDirection)
{
    struct Case {
        const char* name;
        int32_t from, to;
    } cases[] = {{"rightwards", 4, 12}, {"leftwards", 12, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill([](int32_t) { return int16_t(0); });
        // Each pass ends with one step on the undo stack, and ExpectOneStep insists on exactly
        // one, so the stack is emptied before the next stroke.
        Undo().Clear();
        const int32_t before = SetHash();
        const int64_t version = table->PlayerVersion();
        Drag({At(c.from, 40), At(c.to, 200)});
        const std::vector<int16_t> values = Values();
        const int32_t lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
        for (int32_t i = 0; i < 32; i++) {
            if (i < lo || i > hi) {
                EXPECT_EQ(values[size_t(i)], 0) << "frame " << i;
                continue;
            }
            // On the straight line from the press to the release.
            const float t = float(i - c.from) / float(c.to - c.from);
            // The line rises by 20 per frame. A difference of 1 is allowed for rounding in
            // between, while the two end frames are checked for exact values below.
            EXPECT_NEAR(values[size_t(i)], 40 + (200 - 40) * t, 1.0f) << "frame " << i;
        }
        EXPECT_EQ(values[size_t(c.from)], 40);
        EXPECT_EQ(values[size_t(c.to)], 200);
        EXPECT_GT(table->PlayerVersion(), version);
        ExpectOneStep(before, TransactionScope::WaveTable);
    }
}

TEST_F(WaveTableEditsTest, DrawingDetachesTheSourceSampleAndMarksThePresetCustom)
{
    Sample* sample = project->CreateSample("Source");
    ASSERT_NE(sample, nullptr);
    table->SetSourceSample(sample);
    // The pointer stays on frame 3 and only its height changes, so the last value, 120, has to win
    // over the 100 of the press.
    Drag({At(3, 100), At(3, 120)});
    // Drawn frames no longer match the sample, so the table must let go of it.
    EXPECT_EQ(table->SourceSample(), nullptr);
    EXPECT_EQ(table->PresetName(), WaveTablePreset::Custom);
    EXPECT_EQ(Values()[3], 120);
}

// The expected values are those of frames 2, 5 and 9, which start at 100, the pressed value and
// 30. Relative mode scales by target / pressed: 100 / 50 doubles them to 200, 100 and 60. From a
// pressed value of 0 there is no such ratio, and all three are expected to become 0. Absolute mode
// adds the difference: +50 gives 150, 100 and 80, and +200 gives 300, cut to 255, then 250 and
// 230.
TEST_F(WaveTableEditsTest, DraggingSelectedValuesFollowsTheScaleMode)
{
    struct Case {
        const char* name;
        int32_t mode;
        int16_t pressed;
        int32_t to;
        std::vector<int16_t> expected;
    } cases[] = {
        {"relative doubles", SequenceValueScalingMode::Relative, 50, 100, {200, 100, 60}},
        {"relative from zero", SequenceValueScalingMode::Relative, 0, 100, {0, 0, 0}},
        {"absolute adds", SequenceValueScalingMode::Absolute, 50, 100, {150, 100, 80}},
        {"absolute clamps", SequenceValueScalingMode::Absolute, 50, 250, {255, 250, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A background value that differs from the three selected frames, so a change that spills
        // over to frame 3 shows up.
        Fill([](int32_t) { return int16_t(7); });
        table->Span()[2] = 100;
        table->Span()[5] = c.pressed;
        table->Span()[9] = 30;
        Undo().Clear();
        setEditor->SetScaleMode(c.mode);
        Select({2, 5, 9});
        const int32_t before = SetHash();
        // The stop halfway checks that the result follows from the values at the press. If the
        // full factor of 2 were applied to values already scaled by 1.5 at the midpoint, frame 2
        // would end at 255 instead of 200.
        Drag({At(5, c.pressed), At(5, (c.pressed + c.to) / 2), At(5, c.to)});
        const std::vector<int16_t> values = Values();
        EXPECT_EQ(values[2], c.expected[0]);
        EXPECT_EQ(values[5], c.expected[1]);
        EXPECT_EQ(values[9], c.expected[2]);
        EXPECT_EQ(values[3], 7) << "an unselected frame stays";
        EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 5, 9}));
        ExpectOneStep(before, TransactionScope::WaveTable);
    }
}

TEST_F(WaveTableEditsTest, CopyKeepsGapsAndPasteLeavesThemAlone)
{
    Select({2, 5});
    setEditor->Copy();
    // On the ramp, frames 2 and 5 hold 16 and 40. The unselected frames 3 and 4 are stored as
    // -32768, the lowest int16_t, which marks them as gaps.
    EXPECT_EQ(Clipboard::LoadWavetableValues(), (std::vector<int16_t>{16, -32768, -32768, 40}));
    Select({10});
    const int32_t before = SetHash();
    setEditor->Paste();
    std::vector<int16_t> values = Values();
    for (int32_t i = 0; i < 32; i++) {
        // The four clipboard entries land on frames 10 to 13. The gaps fall on 11 and 12, which
        // keep their ramp values 88 and 96.
        const int16_t expected = i == 10 ? 16 : i == 13 ? 40 : int16_t(i * 8);
        EXPECT_EQ(values[size_t(i)], expected) << "frame " << i;
    }
    // The selection moves to the frames that were really written, so the gaps are not part of it.
    EXPECT_EQ(Selected(), (std::vector<int32_t>{10, 13}));
    ExpectOneStep(before, TransactionScope::WaveTable);
}

TEST_F(WaveTableEditsTest, PasteStopsAtTheTableEndAndClampsToTheBitDepth)
{
    // The table has 8 bits, so 300 is cut to 255 and -5 is raised to 0. Pasting starts at frame 30
    // of 32, which leaves no room for the two 9s.
    Clipboard::SaveWavetableValues(std::vector<int16_t>{300, -5, 9, 9});
    Select({30});
    setEditor->Paste();
    const std::vector<int16_t> values = Values();
    EXPECT_EQ(values[30], 255);
    EXPECT_EQ(values[31], 0);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{30, 31}));
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
}

TEST_F(WaveTableEditsTest, NothingIsCopiedOrPastedWithoutASelection)
{
    EXPECT_FALSE(setEditor->CanCopy());
    EXPECT_FALSE(setEditor->CanPaste());
    // With values on the clipboard, the missing selection is the only thing left to stop the
    // paste.
    Clipboard::SaveWavetableValues(std::vector<int16_t>{1, 2});
    setEditor->Paste();
    EXPECT_EQ(Steps(), 0);
}

TEST_F(WaveTableEditsTest, MarkersSnapToWaveBoundariesAndALoopPushesTheRelease)
{
    set->SetWaveCount(0, 4);
    // The wave count was changed directly on the model, so the editor is started again on the set
    // to show four waves.
    setEditor->StartEditWaveTableSet(set, false);
    // At 32 frames to a wave, the loop marker stands at frame 32 and the release at frame 64, and
    // the drag below picks up the first of them.
    table->SetLoopAndRelease(1, 2);
    Undo().Clear();
    const int32_t before = SetHash();
    // The loop marker, dragged to 3.4 waves, lands on wave 3 and takes the release along.
    Drag({RulerAt(32), RulerAt(32 * 3 + 13)});
    EXPECT_EQ(table->Loop(), 3);
    EXPECT_EQ(table->Release(), 3);
    ExpectOneStep(before, TransactionScope::WaveTable);

    // ExpectOneStep has just run undo and redo, which may replace the model objects, so the old
    // pointer must not be used any further.
    table = project->FindWaveTableSet(setId)->Table0();
    table->SetLoopAndRelease(1, 3);
    // The release, dragged before the loop, takes the loop along.
    Drag({RulerAt(96), RulerAt(20)});
    // Frame 20 is 20 / 32 = 0.625 waves and snaps to wave 1, where the loop stands, so both
    // markers end on the same boundary.
    EXPECT_EQ(table->Release(), 1);
    EXPECT_EQ(table->Loop(), 1);
}

TEST_F(WaveTableEditsTest, ARightDragSelectsTheFramesItCrosses)
{
    Drag({At(6, 10), At(9, 200), At(3, 50)}, 1);
    // The pointer went out to frame 9 and came back to 3. What counts is the range from the press
    // at 6 to the last position, so 7 to 9 are not selected.
    EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 4, 5, 6}));
    EXPECT_FALSE(editor->IsSelectionRectValid());
    // The middle of frames 3 to 6 is 4.5, rounded down.
    EXPECT_EQ(editor->MobileGizmoCenterFrame(), 4);
    EXPECT_EQ(Steps(), 0);
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

// Walks the control tree depth first and appends the sliders it meets. The control passed in is
// not tested itself, and a slider's own children are searched too. The pointers belong to the tree
// and are valid only as long as it is.
void CollectSliders(const Control& control, std::vector<ParameterSlider*>& found)
{
    const auto* container = dynamic_cast<const Container*>(&control);
    if (!container)
        return;
    for (Control* child : container->Controls()) {
        if (auto* slider = dynamic_cast<ParameterSlider*>(child))
            found.push_back(slider);
        CollectSliders(*child, found);
    }
}

TEST_F(WaveTableEditsTest, ASetControlIsOneSetStepAndRelaysTheEditor)
{
    std::vector<ParameterSlider*> sliders;
    CollectSliders(*setEditor->Tools(), sliders);
    ParameterSlider* waveCount = nullptr;
    // The slider is found by its displayed label, so the test does not depend on its position in
    // the panel.
    for (ParameterSlider* slider : sliders)
        if (slider->Text() == WaveTableSetParameters::WaveCountLabel.Value())
            waveCount = slider;
    ASSERT_NE(waveCount, nullptr);
    const int32_t before = SetHash();
    const int64_t version = set->PlayerVersion();
    const int32_t shortTimeline = editor->GetTimeline().Height();
    waveCount->SetValueWithTransaction(4.0f);
    EXPECT_EQ(table->WaveCount(), 4);
    EXPECT_GT(set->PlayerVersion(), version);
    // Going from one wave to four makes the ruler twice as high, which shows that the editor was
    // laid out again after the change.
    EXPECT_EQ(editor->GetTimeline().Height(), 2 * shortTimeline);
    // The step has the scope of the whole set, unlike the strokes above, which are steps of a
    // single table.
    ExpectOneStep(before, TransactionScope::WaveTableSet);
}

TEST_F(WaveTableEditsTest, UndoBringsBackTheViewOfItsStep)
{
    // Zoom and selection are set before the drag and changed after it, so their old values can
    // only come back through the undo step.
    editor->SetZoomX(8.0f);
    Select({1, 2});
    Drag({At(1, 200), At(1, 210)});
    // An assertion, because the undo below has to take back the drag and nothing else.
    ASSERT_EQ(Steps(), 1);
    editor->SetZoomX(1.0f);
    editor->ClearSelection();
    Undo().Undo();
    EXPECT_FLOAT_EQ(editor->ZoomX(), 8.0f);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2}));
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

// The modifier bit the window input takes for Control.
constexpr int GlfwModControl = 2;

TEST_F(WaveTableEditsTest, SelectAllAndEscapeReachTheTableThroughTheSetEditor)
{
    Shortcut selectAll("Select All", "SelectAll", Keys::A, ModifierKeys::Control);
    Shortcut* previous = Settings::SelectAllShortcut;
    // The setting is global and now points at a local object, so it must be put back before the
    // test returns. The checks in between are EXPECTs, which carry on after a failure, so the last
    // line is still reached.
    Settings::SelectAllShortcut = &selectAll;
    // The focus is on the set editor, not the table editor, so the keys have to be passed on to
    // the table.
    scene.window.SetKeyboardFocusEditor(setEditor);
    TypeKey(scene.window, Keys::A, GlfwModControl);
    EXPECT_EQ(Selected().size(), 32u);
    // The middle of frames 0 to 31 is 15.5, rounded down.
    EXPECT_EQ(editor->MobileGizmoCenterFrame(), 15);
    TypeKey(scene.window, Keys::Escape);
    EXPECT_FALSE(editor->AnyFramesSelected());
    Settings::SelectAllShortcut = previous;
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

// Gives the option texts in menu order, or an empty list when no menu is open, so a missing menu
// fails the comparison instead of crashing the test.
std::vector<std::string> MenuTexts(OstraStudio& app)
{
    std::vector<std::string> texts;
    if (const ContextMenuDialog* menu = app.Root()->ContextMenu())
        for (const ContextMenuOption& option : menu->Options())
            texts.push_back(option.Text);
    return texts;
}

TEST_F(WaveTableEditsTest, ARightClickOnTheRulerOffersSelectAllAndClearWhileFramesAreSelected)
{
    using V = WaveTableEditor::Viewport;
    Select({3});
    // Click does not advance the clock as Drag does, so time is moved on here to keep this press
    // from counting as half of a double click.
    scene.window.now += 1.0;
    // The click lands at frame 5 while frame 3 is selected: the menu depends on there being a
    // selection, not on hitting it.
    Click(scene.window, RulerAt(5), 1);
    EXPECT_EQ(MenuTexts(*app),
              (std::vector<std::string>{V::SelectAllContext.Value(), V::ClearSelectionContext.Value()}));
    EXPECT_EQ(Steps(), 0);
}

} // namespace
} // namespace ostra::testing
