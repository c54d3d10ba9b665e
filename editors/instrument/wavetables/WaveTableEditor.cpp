/*
 * Hosts the editing of one wave table: a timeline on top, a scale at the left and a viewport in
 * the remaining area, which share the container's zoom and scroll. StartEditWaveTable binds a
 * table by pointer and id, and the layout then follows its wave count. Changes to the table are
 * bracketed by BeginTableEdit and EndTableEdit, which wrap the player write lock in an undo
 * transaction. While in a window, the editor listens for renames to keep its caption current.
 */
#include "editors/instrument/wavetables/WaveTableEditor.h"

#include "app/OstraStudio.h"
#include "controls/window/ControlWindow.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/TransactionScope.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"

namespace ostra {

const LocalizedTexts WaveTableEditor::Texts{"WaveTableEditor",
                                            {{"MultiWaveAdvanceFreqLabel", &MultiWaveAdvanceFreqLabel},
                                             {"EditingWaveTableLabel", &EditingWaveTableLabel},
                                             {"ValuesCopiedToast", &ValuesCopiedToast}}};

namespace {

// The set editor resizes the table editor; until then it lays out in this frame.
constexpr int InitialSize = 2000;

// Climbs from table to set, generator, instrument and project, and gives null as soon as one link
// is missing.
Project* ProjectOf(const WaveTable* table)
{
    const WaveTableSet* set = table ? table->Set() : nullptr;
    const Generator* generator = set ? set->Generator() : nullptr;
    const Instrument* instrument = generator ? generator->Instrument() : nullptr;
    return instrument ? instrument->Project() : nullptr;
}

} // namespace

WaveTableEditor::WaveTableEditor(const ControlContext& ctx, WaveTableSetEditor& owner)
    : ScrollContainer(ctx), editContext(EditingWaveTableLabel.Value(), false), setEditor(owner)
{
    margin = GetTheme().MarginMedium;
    topDownMargins = Dpi().ScaleForFont(16);
    // The children take the wheel themselves.
    mouseWheelScrollsVertically = false;
    mouseWheelScrollsHorizontally = false;
    Resize(InitialSize, InitialSize);
    auto ownedTimeline = std::make_unique<Timeline>(Context());
    ownedTimeline->SetAnchor(AnchorTopAndSides);
    auto ownedScale = std::make_unique<Scale>(Context());
    ownedScale->SetAnchor(AnchorStyles(AnchorLeft | AnchorTop | AnchorBottom));
    // The rulers opt out of the container's scrolling so that they stay at the edges while the
    // content moves.
    for (Control* ruler : {static_cast<Control*>(ownedTimeline.get()), static_cast<Control*>(ownedScale.get())}) {
        ruler->SetApplyContainerScrollX(false);
        ruler->SetApplyContainerScrollY(false);
    }
    timeline = AddOwnedControl(std::move(ownedTimeline));
    scale = AddOwnedControl(std::move(ownedScale));
    auto ownedViewport = std::make_unique<Viewport>(Context(), *this);
    ownedViewport->SetAnchor(AnchorAll);
    viewport = AddOwnedControl(std::move(ownedViewport));
    UpdateLayout();
}

WaveTableEditor::~WaveTableEditor() = default;

int32_t WaveTableEditor::FrameCount() const { return wt ? wt->WaveSizeTimesCount() : 0; }

// Falls back to 1, not 0, without a table or a set, so the value range is never empty.
int32_t WaveTableEditor::MaxValue() const { return wt && wt->Set() ? wt->MaxValue() : 1; }

void WaveTableEditor::StartEditWaveTable(WaveTable* table, bool keepView)
{
    const float oldZoomX = zoomX, oldZoomY = zoomY;
    const int32_t oldScrollX = ScrollX(), oldScrollY = ScrollY();
    wt = table;
    // The id is kept beside the pointer so that IsValidWaveTable can look the table up without
    // reading through a pointer that may be stale.
    wtId = table ? table->Id() : -1;
    UpdateLayout();
    UpdateEditContext();
    if (!keepView) {
        BestFitZoom();
        return;
    }
    // Zoom goes back before scroll, because the saved offsets were taken at that zoom.
    zoomX = oldZoomX;
    zoomY = oldZoomY;
    ReapplyZoomAndScroll();
    SetScrollX(oldScrollX);
    SetScrollY(oldScrollY);
}

bool WaveTableEditor::IsValidWaveTable() const
{
    if (!wt)
        return false;
    // Compared by address only: a deleted table must not be touched. Without
    // an application (tools, benchmarks) nothing replaces the model under it.
    const Project* project = OstraStudio::StaticProject;
    return !project || project->FindWaveTable(wtId) == wt;
}

void WaveTableEditor::UpdateLayout()
{
    const int32_t s = Dpi().ScaleForFont(30);
    // The timeline doubles in height unless the table has exactly one wave. In a 400 by 300 editor
    // with s 30 and t 36, the viewport gets 370 by 264 at (30, 36).
    const int32_t t = Dpi().ScaleForWindow(wt && wt->WaveCount() != 1 ? 36 : 18);
    const int32_t w = Width(), h = Height();
    timeline->Move(0, 0, w, t);
    scale->Move(0, t, s, h - t);
    viewport->Move(s, t, w - s, h - t);
    SetupHorizontalScrollbar(s, 0);
    SetupVerticalScrollbar(t, 0);
}

void WaveTableEditor::UpdateEditContext()
{
    // The validity check has to come before the first use of the table, which may have been
    // deleted since it was bound.
    if (!ParentWindow() || !IsValidWaveTable() || !wt->Set() || !wt->Set()->Generator()) {
        editContext.Clear();
        return;
    }
    const Generator* generator = wt->Set()->Generator();
    const EditedObject chain[] = {static_cast<const Instrument*>(generator->Instrument()), generator,
                                  static_cast<const WaveTableSet*>(wt->Set())};
    if (generator->Instrument())
        editContext.Build(chain);
    else
        editContext.Build(std::span(chain).subspan(1));
}

void WaveTableEditor::OnResize(ResizeEventArgs& e)
{
    ScrollContainer::OnResize(e);
    // Resizes during construction come before the children exist.
    if (!viewport)
        return;
    SetZoomX(zoomX);
    SetZoomY(zoomY);
}

void WaveTableEditor::WaveCountChanged()
{
    UpdateLayout();
    SetZoomX(zoomX);
    SetZoomY(zoomY);
}

void WaveTableEditor::OnAddedToWindow()
{
    ScrollContainer::OnAddedToWindow();
    OstraStudio* app = OstraStudio::StaticInstance;
    // Existing subscriptions mean the handler is already registered; a second one would rebuild
    // the caption twice per rename.
    if (!app || !subscriptions.empty())
        return;
    subscriptions.emplace_back(0, app->ObjectRenamed.Subscribe([this](OstraStudio::ModelObject) {
        UpdateEditContext();
        MarkDirty();
    }));
    UpdateEditContext();
}

void WaveTableEditor::OnRemovingFromWindow()
{
    if (OstraStudio* app = OstraStudio::StaticInstance)
        for (auto [kind, token] : subscriptions)
            app->ObjectRenamed.Unsubscribe(token);
    // Emptied so that OnAddedToWindow subscribes again when the editor returns to a window.
    subscriptions.clear();
    ScrollContainer::OnRemovingFromWindow();
}

UndoRedoManager* WaveTableEditor::Undo() const
{
    return OstraStudio::StaticInstance ? OstraStudio::StaticInstance->UndoRedoManager() : nullptr;
}

Project* WaveTableEditor::TableProject() const { return ProjectOf(wt); }

// Needs a bound table. The transaction opens before the lock is taken, and EndTableEdit undoes the
// two in reverse order.
void WaveTableEditor::BeginTableEdit()
{
    if (UndoRedoManager* undo = Undo())
        undo->BeginTransaction(TransactionScope::WaveTable, wt->Id());
    LockTable();
}

void WaveTableEditor::LockTable()
{
    if (Project* project = ProjectOf(wt))
        project->LockPlayerWrite();
}

void WaveTableEditor::UnlockTable()
{
    // The callback captures the table itself, not the editor, so the version is raised on the
    // table that was edited. Without a project there is no lock, and the version is raised
    // directly.
    WaveTable* stamped = wt;
    if (Project* project = ProjectOf(wt))
        project->UnlockPlayerWrite([stamped] { stamped->IncrementPlayerVersion(); });
    else
        stamped->IncrementPlayerVersion();
}

void WaveTableEditor::EndTableEdit()
{
    UnlockTable();
    if (UndoRedoManager* undo = Undo())
        undo->EndTransaction(false);
}

} // namespace ostra
