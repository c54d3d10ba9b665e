// Every vertex edit of the automation editor is one undo step that undo and
// redo take back and forth exactly, and leaves the selection the edit says.
#include <gtest/gtest.h>

#include <functional>

#include "AutomationFixture.h"
#include "controls/dialogs/ValueInputDialog.h"
#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/values/NumericUpDown.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "editors/frame/SnapPreset.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/Clipboard.h"
#include "platform/input/Keys.h"
#include "platform/input/Shortcut.h"
#include "platform/settings/Settings.h"
#include "support/MemoryClipboard.h"

namespace ostra::testing {
namespace {

using Curve_ = std::vector<std::pair<int32_t, float>>;
using Keys_ = std::vector<std::pair<int32_t, int32_t>>;

// Runs each edit on the fixture's shared pattern, which is placed by instances at bars 0 and 2. A
// stored vertex therefore shows up twice on the song's time line: the one at pattern tick 96 is
// heard at 96 and at 768 + 96 = 864. Expected curves list both, and an edit made through one
// instance must show in the other as well.
class AutomationEditsTest : public AutomationEditorTest {
protected:
    void SetUp() override
    {
        // Must run first: it creates the shared pattern and the editor, and clears the undo
        // history.
        AutomationEditorTest::SetUp();
        // Two vertices of the shared pattern, seen through bars 0 and 2.
        shared->AddVertex(96, 1.0f);
        // Tick 240 lies on the quarter-beat grid of 24 ticks, which the paste test relies on when
        // it replaces this vertex.
        shared->AddVertex(240, 0.5f);
        editor->SetScrollX(0);
    }
    void PlayAt(int32_t tick)
    {
        // A fatal assertion in a helper returns only from the helper, so the calling test goes on
        // after a failure here.
        ASSERT_NE(app->SongPlayer(), nullptr);
        app->SeekSong(tick);
        ASSERT_EQ(app->SongPlayerDisplayPositionTick(), tick);
    }
    // The edit is one step that undo and redo reverse exactly.
    void ExpectOneStep(int32_t before, TransactionScope scope)
    {
        // Counted before the undo below, and only right if the history was empty when the edit
        // began.
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(Undo().UndoScope(), scope);
        // Taken after the edit, so the redo is compared with what the edit really produced. The
        // helper ends with the edit redone; a caller that wants the old model back must undo once
        // more.
        const int32_t after = ProjectHash();
        Undo().Undo();
        EXPECT_EQ(ProjectHash(), before);
        Undo().Redo();
        EXPECT_EQ(ProjectHash(), after);
    }

    // What it stores is what the editor's paste reads, so a test can plant a clip by assigning the
    // stored blob. As a fixture member it is new for every test.
    MemoryClipboard clipboard;
};

// One row of the edit table: the selection to start from, the edit, and the curve, selection and
// undo scope it must leave behind.
struct EditCase {
    const char* name;
    // Each key is an instance index and a vertex index inside that instance's pattern, so {1, 0}
    // is the first vertex seen through bar 2.
    Keys_ selected;
    // Takes the window too, because some rows edit by key press and not by a call on the editor.
    std::function<void(AutomationEditor&, FakeWindow&)> edit;
    // Song ticks in instance order, as Curve() returns them, so a vertex of the shared pattern is
    // listed once per instance.
    Curve_ curve;
    Keys_ selection;
    TransactionScope scope;
};

// All rows share one fixture, so each pass must undo its edit and clear the history, or the next
// row would start from a changed curve and a wrong step count.
TEST_F(AutomationEditsTest, EachEditIsOneStepThatUndoAndRedoReverse)
{
    // Two rows traced. Deleting vertex 0 turns index 1 into 0 in both instances, so the keys {0,
    // 1} and {1, 1} become {0, 0} and {1, 0}. Moving {0, 1} by 384 takes it from 240 to 624 in the
    // empty bar 1; the new instance sorts in at index 1, giving key {1, 0}, and the vertex also
    // vanishes from bar 2 because it left the shared pattern.
    const std::vector<EditCase> cases = {
        {"delete through both instances removes the vertex once",
         {{0, 0}, {1, 0}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) { e.Delete(); },
         {{240, 0.5f}, {768 + 240, 0.5f}},
         {},
         TransactionScope::Track},
        {"a single delete renumbers what follows in every instance of the pattern",
         {{0, 0}, {0, 1}, {1, 1}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) { e.DeleteSingleVertex(MakeVertexKey(0, 0)); },
         {{240, 0.5f}, {768 + 240, 0.5f}},
         {{0, 0}, {1, 0}},
         TransactionScope::Pattern},
        {"Right with the one-beat preset moves one beat even with snapping off",
         {{0, 0}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) {
             // Replaces the quarter-beat preset set by the loop, so the step is 96 ticks and the
             // vertex goes from 96 to 192. That is still below 240, so it keeps index 0.
             e.SetSnapPresetIndex(SnapPreset::OneBeat);
             // With snapping off, the step can only come from the preset itself.
             e.SetSnapTickEnabled(false);
             TypeKey(w, Keys::Right);
         },
         {{192, 1.0f}, {240, 0.5f}, {768 + 192, 1.0f}, {768 + 240, 0.5f}},
         {{0, 0}},
         TransactionScope::Pattern},
        {"Up adds the minor grid",
         {{0, 1}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) { TypeKey(w, Keys::Up); },
         {{96, 1.0f}, {240, 0.6f}, {768 + 96, 1.0f}, {768 + 240, 0.6f}},
         {{0, 1}},
         TransactionScope::Pattern},
        {"a move into an empty bar makes a one-bar instance there",
         {{0, 1}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) { e.MoveSelectedVertices(384, 0.0f, false, true); },
         {{96, 1.0f}, {384 + 240, 0.5f}, {768 + 96, 1.0f}},
         {{1, 0}},
         TransactionScope::Track},
        {"a copy keeps the original",
         {{0, 1}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) { e.MoveSelectedVertices(24, 0.0f, true, true); },
         {{96, 1.0f}, {240, 0.5f}, {264, 0.5f}, {768 + 96, 1.0f}, {768 + 240, 0.5f}, {768 + 264, 0.5f}},
         {{0, 2}},
         TransactionScope::Pattern},
        {"an entered value goes to every selected vertex",
         {{0, 0}, {1, 1}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) { e.ApplyEnteredValue(0.25f); },
         {{96, 0.25f}, {240, 0.25f}, {768 + 96, 0.25f}, {768 + 240, 0.25f}},
         {{0, 0}, {1, 1}},
         TransactionScope::Pattern},
        {"cut copies, then deletes",
         {{1, 1}},
         []([[maybe_unused]] AutomationEditor& e, [[maybe_unused]] FakeWindow& w) { e.Cut(); },
         {{96, 1.0f}, {768 + 96, 1.0f}},
         {},
         TransactionScope::Track},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every pass, since the one-beat row leaves another preset and snapping switched
        // off.
        editor->SetSnapPresetIndex(SnapPreset::OneQuarterBeat);
        editor->SetSnapTickEnabled(true);
        AutomationEditor::VertexSelection selection;
        for (auto [i, j] : c.selected)
            selection.Add(MakeVertexKey(i, j));
        editor->SetSelection(selection);
        // Taken right before the edit, as this is the state that undo has to restore.
        const int32_t before = ProjectHash();
        c.edit(*editor, scene.window);
        const Curve_ curve = Curve();
        // Fatal on a mismatch, because the loop below indexes both curves by the same k.
        ASSERT_EQ(curve.size(), c.curve.size());
        for (size_t k = 0; k < curve.size(); k++) {
            EXPECT_EQ(curve[k].first, c.curve[k].first) << k;
            // Compared with a tolerance: a sum such as 0.5 + 0.1 need not be the same float as the
            // literal 0.6.
            EXPECT_NEAR(curve[k].second, c.curve[k].second, 1e-6f) << k;
        }
        // Checked before ExpectOneStep, which runs an undo and a redo and so no longer shows what
        // the edit itself left.
        EXPECT_EQ(Selection(), c.selection);
        ExpectOneStep(before, c.scope);
        // The next case starts from the same model.
        Undo().Undo();
        // Drops the undone step as well, so the next row again counts from an empty history.
        Undo().Clear();
    }
}

TEST_F(AutomationEditsTest, CopyStartsAtZeroAndPasteLandsAtTheSnappedPlayHead)
{
    AutomationPattern* second = track->CreateAutomationPattern();
    // Bar 1 lies between the two shared instances, so the one at bar 2 moves from index 1 to index
    // 2 in the keys used below.
    track->CreatePatternInstance(second, 1, 1);
    second->AddVertex(0, 0.75f);
    second->AddVertex(96, 0.25f);
    Select({{1, 0}, {1, 1}}); // song ticks 384 and 480
    editor->Copy();
    // Ticks are stored relative to the first copied vertex: 384 - 384 = 0 and 480 - 384 = 96.
    EXPECT_EQ(Clipboard::LoadAutomationVertices(project),
              (std::vector<AutomationVertex>{{0, 0.75f}, {96, 0.25f}}));

    // Inside the shared pattern's instance at bar 2: a pattern step.
    PlayAt(1000);
    // With a grid of 24 ticks, the play head at 1000 snaps to 1008, which is 42 * 24, and not to
    // 984.
    editor->SetSnapPresetIndex(SnapPreset::OneQuarterBeat);
    int32_t before = ProjectHash();
    editor->Paste();
    // The last instance now holds pattern ticks 96, 240 and 336, so the two pasted vertices are
    // the last two points of the curve.
    EXPECT_EQ(Curve()[size_t(Curve().size() - 2)], (std::pair<int32_t, float>{1008, 0.75f}));
    EXPECT_EQ(Curve().back(), (std::pair<int32_t, float>{1104, 0.25f}));
    // 1008 is the shared pattern's tick 240, which already held a vertex: replaced.
    EXPECT_EQ(Selection(), (Keys_{{2, 1}, {2, 2}}));
    ExpectOneStep(before, TransactionScope::Pattern);

    // Where no instance is, a track step with a new one-bar instance.
    Undo().Clear();
    // Tick 1200 is in bar 3, which begins at 1152, and is already on the grid. The first paste is
    // still in place, since ExpectOneStep ends with a redo.
    PlayAt(1152 + 48);
    before = ProjectHash();
    editor->Paste();
    // Fatal, because the next lines read index 3.
    ASSERT_EQ(track->PatternInstances().size(), 4u);
    EXPECT_EQ(track->PatternInstances()[3].Bar, 3);
    EXPECT_EQ(track->PatternInstances()[3].Len, 1);
    EXPECT_EQ(Selection(), (Keys_{{3, 0}, {3, 1}}));
    ExpectOneStep(before, TransactionScope::Track);
}

TEST_F(AutomationEditsTest, PastedVerticesAreClampedDroppedPastTheSongAndStillOneStep)
{
    // A clip from outside: a NaN, a value far above the range, and ticks
    // that the play head pushes past the end of the int32 range.
    Clipboard::SaveAutomationVertices({{0, std::nanf("")}, {10, 50.0f}, {2147483600, 1.0f}});
    // The last clip tick plus 1152 is 2147484752, above the int32 maximum of 2147483647, so a
    // 32-bit sum would overflow.
    PlayAt(1152);
    editor->Paste();
    ASSERT_EQ(track->PatternInstances().size(), 3u);
    const auto& pasted = static_cast<const AutomationPattern*>(track->PatternInstances()[2].Pattern)->Vertices();
    // The NaN becomes 0, 50 is cut to the maximum of 2, and the third vertex is dropped.
    EXPECT_EQ(pasted, (std::vector<AutomationVertex>{{0, 0.0f}, {10, 2.0f}}));
    EXPECT_EQ(Steps(), 1);

    // Everything outside the song: nothing changes, the step stays.
    Undo().Clear();
    // 1152 + 5000 is 6152, far past the song's end at 4 * 384 = 1536.
    Clipboard::SaveAutomationVertices({{5000, 1.0f}});
    const int32_t before = ProjectHash();
    editor->Paste();
    EXPECT_EQ(ProjectHash(), before);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(AutomationEditsTest, ADamagedClipIsRefusedBeforeAnyStepAndShownAsAToast)
{
    // The blob carries the identifier for automation vertices, so CanPaste accepts it and the
    // damage only comes out when Paste reads the content.
    clipboard.stored = Clipboard::MakeBlob({0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, Clipboard::GuidAutomationVertices, 0);
    ASSERT_TRUE(editor->CanPaste());
    const int32_t before = ProjectHash();
    editor->Paste();
    EXPECT_EQ(ProjectHash(), before);
    EXPECT_EQ(Steps(), 0);
    // An open transaction or a held write lock would show that the paste had begun its step before
    // it read the clip.
    EXPECT_FALSE(Undo().HasTransactionInProgress());
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    EXPECT_FALSE(scene.root.GetToast().Text().empty());
}

TEST_F(AutomationEditsTest, KeysNeedTheFocusExceptEscapeAndUpStopsAtTheMaximum)
{
    // The minor grid step of 0.1 would give 2.05, so the key has to stop at 2.0.
    shared->SetVertexValue(0, 1.95f);
    Select({{0, 0}});
    TypeKey(scene.window, Keys::Up);
    EXPECT_FLOAT_EQ(shared->Vertices()[0].Value, 2.0f);

    // Ctrl+A selects vertices past an instance's end too.
    Shortcut selectAll("Select All", "SelectAll", Keys::A, ModifierKeys::Control);
    // The setting is a global pointer and is about to point at a local object, so it must be put
    // back before this test returns.
    Shortcut* previousShortcut = Settings::SelectAllShortcut;
    Settings::SelectAllShortcut = &selectAll;
    // An instance is one bar of 384 ticks long, so tick 500 lies beyond its end though the pattern
    // still holds the vertex.
    shared->AddVertex(500, 0.1f);
    TypeKey(scene.window, Keys::A, int(ModifierKeys::Control));
    Settings::SelectAllShortcut = previousShortcut;
    EXPECT_EQ(Selection(), (Keys_{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));

    // With the focus on the sequencer, Down must leave the model alone while Escape still clears
    // the selection.
    scene.window.SetKeyboardFocusEditor(&app->Root()->Sequencer());
    const int32_t before = ProjectHash();
    TypeKey(scene.window, Keys::Down);
    EXPECT_EQ(ProjectHash(), before);
    TypeKey(scene.window, Keys::Escape);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(AutomationEditsTest, TheValueDialogSetsTheValueOnOkAndNothingOnCancel)
{
    // One key through each instance; together they cover both stored vertices.
    Select({{0, 1}, {1, 0}});
    editor->EnterValue();
    ASSERT_NE(editor->ValueDialog(), nullptr);
    // The field shows the value times 100, so 150 is stored as 1.5.
    editor->ValueDialog()->Field().Handler().SetText("150");
    TypeKey(scene.window, Keys::Enter);
    TypeKey(scene.window, Keys::Enter);
    EXPECT_FLOAT_EQ(shared->Vertices()[0].Value, 1.5f);
    EXPECT_FLOAT_EQ(shared->Vertices()[1].Value, 1.5f);
    EXPECT_EQ(Steps(), 1);

    editor->EnterValue();
    // Would be stored as 0.2 if the dialog were confirmed, so an unchanged 1.5 and step count
    // prove that Escape discards it.
    editor->ValueDialog()->Field().Handler().SetText("20");
    TypeKey(scene.window, Keys::Escape);
    EXPECT_FLOAT_EQ(shared->Vertices()[0].Value, 1.5f);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(AutomationEditsTest, TheInterpolateBoxIsATrackStepThatEveryPatternHears)
{
    std::vector<Pattern*> changed;
    // The handler refers to a local vector, so it must be unsubscribed before the test ends.
    const int token = app->PatternChanged.Subscribe([&](Pattern* p) { changed.push_back(p); });
    AutomationPattern* second = track->CreateAutomationPattern();
    track->CreatePatternInstance(second, 1, 1);
    ASSERT_TRUE(track->Interpolate());
    ParameterCheckBox* box = nullptr;
    // Searches all tool sections and keeps the first parameter check box found.
    for (const auto& section : editor->Tools()->Sections())
        for (Control* control : section.Layout->Controls())
            if (auto* check = dynamic_cast<ParameterCheckBox*>(control); check && !box)
                box = check;
    ASSERT_NE(box, nullptr);
    const int32_t before = ProjectHash();
    box->ToggleCheck();
    app->PatternChanged.Unsubscribe(token);
    EXPECT_FALSE(track->Interpolate());
    // Both patterns are reported, once each and in the order they were created, though only a
    // setting of the track changed.
    EXPECT_EQ(changed, (std::vector<Pattern*>{shared, second}));
    EXPECT_FALSE(project->IsPlayerWriteLockHeld());
    ExpectOneStep(before, TransactionScope::Track);
}

} // namespace
} // namespace ostra::testing
