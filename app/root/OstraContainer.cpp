/*
 * Arranges the panes owned by the base class into two nested splits below the toolbar, in units
 * scaled to the window's DPI, and swaps the editor in the lower pane. The constructor builds the
 * tree once. After that UpdateLayout moves just the outer split and the piano strip, on a resize
 * or when the piano is shown or hidden. Children of the inner split have a fixed order, sequencer
 * first, which LowerEditor and OpenEditor rely on. Splitter positions are carried between runs by
 * LoadSettings and SaveSettings.
 */
#include "app/root/OstraContainer.h"

#include "app/toolbar/Toolbar.h"
#include <algorithm>

#include "controls/dialogs/Dialog.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "platform/editorsettings/OstraContainerSettings.h"
#include "platform/settings/Settings.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

bool ReceivesKeys(const Control* control)
{
    // OpenEditor takes an editor out of the split without hiding it, so the visible flag alone
    // does not show that it is in the window.
    return control && control->VisibleAndParents() && control->ParentWindow() != nullptr;
}

} // namespace

OstraContainer::OstraContainer(ControlWindow& win) : OstraContainerBase(win)
{
    sequencer->SetVisible(true);
    sequencer->SetAnchor(AnchorAll);
    pianoRoll->SetVisible(true);
    pianoRoll->SetAnchor(AnchorAll);
    projectExplorer->SetVisible(true);
    projectExplorer->SetAnchor(AnchorAll);
    piano->SetAnchor(AnchorBottomAndSides);

    Resize(Scaled(kDesignWidth), Scaled(kDesignHeight));
    const int w = std::max(1, Width());
    toolbar->Move(0, 0, w, Scaled(kToolbarHeight));
    toolbar->SetAnchor(AnchorTopAndSides);
    toolbar->SetVisible(true);
    const int top = ToolbarHeight();
    const int below = std::max(1, Height() - top);
    // At a scale of 1 the divider starts at 1280 - 480 = 800, leaving the explorer its 480 units.
    splitV = std::make_unique<SplitContainer>(Context(), true, w, w - Scaled(kExplorerWidth), Scaled(kLeftMinimum),
                                              Scaled(kExplorerMinimum), true);
    splitV->Move(0, top, w, below);
    // Not anchored to the bottom, because the height depends on the piano strip and is set by
    // UpdateLayout.
    splitV->SetAnchor(AnchorTopAndSides);
    splitH = std::make_unique<SplitContainer>(Context(), false, below, Scaled(kSequencerHeight), Scaled(kPaneMinimum),
                                              Scaled(kPaneMinimum), false);
    splitH->Move(0, 0, w, below);
    splitH->SetAnchor(AnchorAll);

    AddControl(toolbar.get());
    AddControl(splitV.get());
    AddControl(piano.get());
    splitV->AddControl(splitH.get());
    splitV->AddControl(explorerPane.get());
    projectExplorer->Move(0, 0, explorerPane->Width(), explorerPane->Height());
    // The order counts: LowerEditor takes the second child as the open editor.
    splitH->AddControl(sequencer.get());
    splitH->AddControl(pianoRoll.get());
    UpdateLayout(false);
}

OstraContainer::~OstraContainer()
{
    // The panes outlive the splits only as detached controls.
    if (splitH)
        splitH->RemoveAllControls();
    // splitH is freed before splitV, being declared after it, so it must no longer be a child of
    // splitV by then.
    if (splitV)
        splitV->RemoveAllControls();
}

int OstraContainer::Scaled(int units) const { return std::max(1, Dpi().ScaleForWindow(float(units))); }

int OstraContainer::ToolbarHeight() const { return toolbar->Height(); }

void OstraContainer::UpdateLayout(bool)
{
    // The constructor sets the first size before the splits exist, so a layout asked for at that
    // point ends here.
    if (!splitV)
        return;
    // At 1280 by 720 and a scale of 1, a visible piano leaves 720 - 40 - 92 = 588 for the split
    // and stands at 628.
    const int pianoHeight = piano->Visible() ? Scaled(kPianoHeight) : 0;
    const int top = ToolbarHeight();
    splitV->Move(0, top, std::max(1, Width()), std::max(1, Height() - top - pianoHeight));
    if (piano->Visible())
        piano->Move(0, splitV->Top() + splitV->Height(), std::max(1, Width()), pianoHeight);
}

void OstraContainer::OnResize(ResizeEventArgs& e)
{
    for (Dialog* dialog : Dialogs())
        dialog->CenterToWindow();
    // Done before the base handler, which repositions the toast: the toast's area ends at the
    // piano's new top.
    UpdateLayout(false);
    OstraContainerBase::OnResize(e);
}

EditorScrollContainer* OstraContainer::LowerEditor() const
{
    if (!splitH || splitH->Controls().size() < 2)
        return nullptr;
    return dynamic_cast<EditorScrollContainer*>(splitH->Controls()[1]);
}

// A null editor closes the lower pane. The editor taken out stays owned by the base class and can
// be opened again.
void OstraContainer::OpenEditor(EditorScrollContainer* editor, bool)
{
    EditorScrollContainer* current = LowerEditor();
    if (current == editor)
        return;
    if (current)
        splitH->RemoveControl(current);
    if (editor) {
        editor->SetAnchor(AnchorAll);
        editor->SetVisible(true);
        splitH->AddControl(editor);
    }
}

void OstraContainer::GetControlsForKeyboard(KeyboardReceivers& receivers)
{
    receivers.controls.clear();
    if (Dialog* top = TopDialog()) {
        receivers.controls.push_back(top);
        receivers.applicationTakesKeys = false;
        return;
    }
    // With the piano roll open the list is sequencer, piano roll, toolbar, explorer.
    for (EditorScrollContainer* editor : AllEditors())
        if (ReceivesKeys(editor))
            receivers.controls.push_back(editor);
    if (ReceivesKeys(toolbar.get()))
        receivers.controls.push_back(toolbar.get());
    if (ReceivesKeys(projectExplorer.get()))
        receivers.controls.push_back(projectExplorer.get());
    receivers.applicationTakesKeys = true;
}

// The tooltip of whatever the pointer is over, for the toolbar's line.
void OstraContainer::OnContainerPointerMoveNotify(Control* control, PointerEventArgs& e)
{
    if (TopDialog())
        return;
    Point local;
    Control* hit = GetControlAt(control->ControlToWindow(e.Position()), local);
    std::string text;
    // The nearest control with a text wins, so a child without one shows its container's. A dialog
    // that is still fading out ends the search, though it is off the stack.
    for (Control* c = hit; c; c = c->ParentContainer()) {
        if (dynamic_cast<Dialog*>(c))
            break;
        text = c->ToolTip();
        if (!text.empty())
            break;
    }
    toolbar->SetTooltipText(text);
}

void OstraContainer::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<OstraContainerSettings>();
    if (settings.VerticalSplitterPos > 0) {
        // The saved value is the distance from the right edge, so the explorer keeps its width:
        // 480 in a window 1600 wide gives 1120. Clamping covers windows too narrow for the saved
        // value.
        splitV->SetPosition(Width() - settings.VerticalSplitterPos);
        splitV->ClampPosition();
        splitV->ResizeControls();
    }
    if (settings.HorizontalSplitterPos > 0) {
        splitH->SetPosition(settings.HorizontalSplitterPos);
        splitH->ClampPosition();
        splitH->ResizeControls();
    }
}

void OstraContainer::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<OstraContainerSettings>();
    settings.VerticalSplitterPos = Width() - splitV->Position();
    settings.HorizontalSplitterPos = splitH->Position();
}

} // namespace ostra
