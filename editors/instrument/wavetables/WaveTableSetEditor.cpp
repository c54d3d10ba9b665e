/*
 * Hosts two table editors and a tool panel, and binds them to one wave-table set at a time.
 * StartEditWaveTableSet is the single way in: it hands each table to its editor, then rebuilds the
 * tool controls for the new set, and a null set unbinds everything. Keys, copy and paste go to the
 * first table's editor. While in a window the pane listens for deleted objects, and it unbinds and
 * closes itself when its set goes away.
 */
#include "editors/instrument/wavetables/WaveTableSetEditor.h"

#include <algorithm>

#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/ToolPanel.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/window/ControlWindow.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "model/instruments/Generator.h"
#include "model/project/Project.h"
#include "model/samples/WaveTableSet.h"
#include "render/DpiScaling.h"

namespace ostra {

const LocalizedTexts WaveTableSetEditor::Texts{"WaveTableSetEditor",
                                               {{"ScaleModeLabel", &ScaleModeLabel},
                                                {"WaveTableTool", &WaveTableTool},
                                                {"EditTool", &EditTool},
                                                {"TableTool", &TableTool},
                                                {"ResamplingTool", &ResamplingTool}}};

namespace {

// The root container resizes the editor; until then it lays out in this frame.
constexpr int InitialSize = 2000;

} // namespace

WaveTableSetEditor::WaveTableSetEditor(const ControlContext& ctx) : WaveTableSetEditorPane(ctx)
{
    SetIsMainEditor(true);
    SetManagesKeyboardFocus(true);
    mouseWheelScrollsVertically = false;
    toolsSizeX = Dpi().ScaleForWindow(260);
    toolsMargin = Dpi().ScaleForWindow(10);
    timelineReserve = Dpi().ScaleForWindow(36);
    // The DPI-scaled sizes above are set first, as laying out the tool panel reads them.
    Resize(InitialSize, InitialSize);
    for (size_t i = 0; i < editors.size(); i++) {
        auto owned = std::make_unique<WaveTableEditor>(Context(), *this);
        owned->Move(0, 0, Width(), Height());
        owned->SetAnchor(AnchorAll);
        owned->SetApplyContainerScrollX(false);
        owned->SetApplyContainerScrollY(false);
        // No set kind makes a second table; its editor shows nothing until one does.
        owned->SetVisible(i == 0);
        // The container owns the editor; the array keeps a plain pointer for direct access.
        editors[i] = AddOwnedControl(std::move(owned));
    }
    // The panel must be built before LoadSettings, which expands or collapses its sections.
    BuildToolPanel();
    ResizeToolPanel();
    LoadSettings();
}

WaveTableSetEditor::~WaveTableSetEditor() = default;

// Passing null unbinds: both editors lose their table and the parameter sections come out empty.
void WaveTableSetEditor::StartEditWaveTableSet(WaveTableSet* edited, bool keepView)
{
    set = edited;
    // The builder needs the new provider before RefreshTools creates controls through it.
    setControlBuilder->SetParameterProvider(edited);
    editors[0]->StartEditWaveTable(edited ? edited->Table0() : nullptr, keepView);
    editors[1]->StartEditWaveTable(edited ? edited->Table1() : nullptr, keepView);
    RefreshTools();
    UpdateEditorsLayout();
    MarkDirty();
}

// Called after an edit of a table's wave count; an index without an editor is ignored.
void WaveTableSetEditor::WaveCountChanged(int32_t index)
{
    if (index >= 0 && index < int32_t(editors.size()))
        editors[size_t(index)]->WaveCountChanged();
}

void WaveTableSetEditor::UpdateEditorsLayout()
{
    // Resizes during construction come before the editors exist.
    if (!editors[0] || (set && set->Table1()))
        return;
    editors[0]->Move(0, 0, Width(), Height());
    editors[1]->SetVisible(false);
}

void WaveTableSetEditor::OnResize(ResizeEventArgs& e)
{
    WaveTableSetEditorPane::OnResize(e);
    ResizeToolPanel();
    UpdateEditorsLayout();
}

void WaveTableSetEditor::OnKeyDown(KeyEventArgs& e)
{
    editors[0]->SendKeyDown(e);
}

bool WaveTableSetEditor::CanCopy() const { return editors[0]->AnyFramesSelected(); }

// Pasting starts at the first selected frame, so it needs a selection just as copying does. The
// clipboard is not checked here: Paste() returns without an edit when it holds no wave-table
// values.
bool WaveTableSetEditor::CanPaste() const { return editors[0]->AnyFramesSelected(); }

void WaveTableSetEditor::Copy() { editors[0]->Copy(); }

void WaveTableSetEditor::Paste() { editors[0]->Paste(); }

void WaveTableSetEditor::ClosePane()
{
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app->Root())
        app->Root()->OpenEditor(nullptr, true);
    if (ParentWindow())
        ParentWindow()->SetKeyboardFocusEditor(nullptr);
}

void WaveTableSetEditor::OnAddedToWindow()
{
    WaveTableSetEditorPane::OnAddedToWindow();
    OstraStudio* app = OstraStudio::StaticInstance;
    // A filled list means the pane is already subscribed; a second subscription would run the
    // handler twice per deletion.
    if (!app || !deletedSubscriptions.empty())
        return;
    deletedSubscriptions.push_back(app->ObjectDeleted.Subscribe([this](OstraStudio::ModelObject object) {
        if (!set || !VisibleAndInWindow())
            return;
        const Generator* generator = set->Generator();
        // Deleted objects arrive as bare addresses. Deleting the generator or the instrument that
        // holds the set counts as deleting the set.
        const bool ours = object == static_cast<const void*>(set) || object == static_cast<const void*>(generator) ||
                          (generator && object == static_cast<const void*>(generator->Instrument()));
        // A set the project no longer holds must not be touched either.
        const Project* project = OstraStudio::StaticProject;
        if (ours || (project && project->FindWaveTableSet(set->Id()) != set)) {
            // Unbound before closing, so that nothing run by ClosePane finds the old set still in
            // the editors.
            StartEditWaveTableSet(nullptr, false);
            ClosePane();
        }
    }));
}

void WaveTableSetEditor::OnRemovingFromWindow()
{
    // The handler captures this, so it must not outlive the pane's time in the window. Clearing
    // the tokens lets a later OnAddedToWindow subscribe again.
    if (OstraStudio* app = OstraStudio::StaticInstance)
        for (int token : deletedSubscriptions)
            app->ObjectDeleted.Unsubscribe(token);
    deletedSubscriptions.clear();
    WaveTableSetEditorPane::OnRemovingFromWindow();
}

} // namespace ostra
