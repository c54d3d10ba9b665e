// The tool panel over the top right of the viewport: the track's
// interpolation, snapping and the view options. Snap and view options are
// editor state and not undoable; interpolation is an undoable track edit.
#include <memory>

#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/parameters/ParameterCheckBox.h"
#include "controls/parameters/ParameterControlBase.h"
#include "controls/parameters/ParameterList.h"
#include "editors/frame/SnapPreset.h"
#include "editors/frame/ToolPanelControls.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

// These numbers identify the sections in the panel. AutomationEditorViewState.cpp repeats them to
// load and save which sections are expanded, so the two lists must stay equal.
enum ToolSection { ShapeSection = 0, SnapSection = 1, ViewSection = 2 };

} // namespace

void AutomationEditor::BuildToolPanel()
{
    auto owned = std::make_unique<ToolPanel>(Context(), true);
    // The raw pointer stays usable after ownership moves to the editor's controls below, and it
    // lives only as long as that owned control.
    tools = owned.get();
    tools->SetAnchor(AnchorTopRight);
    // The panel stays in its corner while the content scrolls.
    tools->SetApplyContainerScrollX(false);
    tools->SetApplyContainerScrollY(false);
    tools->BeginToolLayout(Dpi().ScaleForWindow(200));
    tools->AddSection(
        ShapeSection, [this](LinearLayout& layout) { BuildShapeTools(layout); },
        [](Color&) { return std::string("Preset"); }, [] { return ShapeTool.Value(); });
    // This icon callback captures the editor because its name depends on live state: SnapOff
    // appears only when tick and value snapping are both off.
    tools->AddSection(
        SnapSection, [this](LinearLayout& layout) { BuildSnapTools(layout); },
        [this](Color&) { return std::string(snapTickEnabled || snapValueEnabled ? "Snap" : "SnapOff"); },
        [] { return SnapTool.Value(); });
    tools->AddSection(
        ViewSection, [this](LinearLayout& layout) { BuildViewTools(layout); },
        [](Color&) { return std::string("Properties"); }, [] { return ViewTool.Value(); });
    tools->EndToolLayout();
    // The left edge is computed from the panel's own width, so this follows the layout. An editor
    // 1000 wide with a panel of 200 and a margin of 10 puts it at 790.
    tools->Move(Width() - tools->Width() - toolPanelMargin, toolPanelMargin + timelineSizeY, false);
    tools->CloseClicked.Subscribe([this] { ClosePane(); });
    AddOwnedControl(std::move(owned));
    // Repeats the placement and limits the height by the viewport's, so the viewport has to exist
    // by the time a laid-out panel gets here.
    ResizeToolPanel();
}

void AutomationEditor::BuildShapeTools(LinearLayout& layout)
{
    ParameterCheckBox* check = AddToolSwitch(
        Context(), layout, InterpolateLabel, InterpolateTooltip, [this] { return track && track->Interpolate(); },
        [this](bool on) { SetInterpolate(on); });
    // The check box's edit protocol is one track step under the write lock.
    check->TransactionStart.push_back([this](Control*) {
        if (UndoRedoManager* undo = Undo(); undo && track)
            undo->BeginTransaction(TransactionScope::Track, track->Id());
    });
    // The lock is taken before the value changes and released after it, so SetInterpolate runs
    // inside it and needs no lock of its own.
    check->PreValueChange.push_back([this](Control*) {
        if (ostra::Song* song = Song(); song && song->Project())
            song->Project()->LockPlayerWrite();
    });
    // Without a project the previous hook took no lock, so the release first checks that one is
    // held.
    check->PostValueChange.push_back([this](Control*) {
        if (ostra::Song* song = Song(); song && song->Project() && song->Project()->IsPlayerWriteLockHeld())
            UnlockStamping(*song->Project());
    });
    // The start hook opens nothing without a track, hence the check for a running transaction. A
    // commit of false aborts the step.
    check->TransactionEnd.push_back([this](Control*, bool commit) {
        if (UndoRedoManager* undo = Undo(); undo && undo->HasTransactionInProgress())
            undo->AbortOrEndTransaction(commit);
    });
}

// Interpolation belongs to the track and not to a single pattern. This method opens no transaction
// itself; the check box hooks supply the undo step, and another caller would have to do the same.
void AutomationEditor::SetInterpolate(bool on)
{
    if (!track)
        return;
    track->SetInterpolate(on);
    // Every pattern's curve changes shape.
    for (const auto& pattern : track->Patterns())
        FirePatternChanged(pattern.get());
    Redraw();
}

// Both switches go through the setters, which mark the editor dirty, so the panel and the keyboard
// shortcut take the same path.
void AutomationEditor::BuildSnapTools(LinearLayout& layout)
{
    AddToolSwitch(Context(), layout, SnapToggleGridXLabel, SnapToggleGridXTooltip, [this] { return snapTickEnabled; },
                  [this](bool on) { SetSnapTickEnabled(on); });
    AddToolSwitch(Context(), layout, SnapToggleParamYLabel, SnapToggleParamYTooltip,
                  [this] { return snapValueEnabled; },
                  [this](bool on) { SetSnapValueEnabled(on); });
    // The position in the list is used directly as the preset index, so the names must keep the
    // order of the preset table.
    AddToolList(Context(), layout, SnapGridLabel, SnapGridTooltip,
                [] { return LocalizedItems(SnapPreset::LocalizedNames); },
                [this] { return snapPreset; }, [this](int index) { SetSnapPresetIndex(index); });
}

void AutomationEditor::BuildViewTools(LinearLayout& layout)
{
    // The flag is assigned without marking the editor dirty; TickFollowMode reads it on its next
    // call.
    AddToolSwitch(Context(), layout, FollowModeLabel, FollowModeTooltip, [this] { return followMode; },
                  [this](bool on) { followMode = on; });
}

} // namespace ostra
