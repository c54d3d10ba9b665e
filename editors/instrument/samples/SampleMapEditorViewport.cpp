// The sample-map grid's coordinates, pointer input and drags. Every drag is
// one undo step on the map: mapping and range drags start again from the
// map before the drag on every update; a move that ends where it began
// leaves no step.
#include "editors/instrument/samples/SampleMapEditorViewport.h"

#include <algorithm>
#include <cmath>

#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "controls/window/ControlWindow.h"
#include "editors/instrument/samples/SampleMapEditorCaptureGizmo.h"
#include "editors/instrument/samples/SampleMapEntryValues.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "platform/settings/Settings.h"

namespace ostra {

const LocalizedTexts SampleMapEditor::Viewport::Texts{"SampleMapEditor.Viewport",
                                                      {{"MapSampleTooltip", &MapSampleTooltip},
                                                       {"MoveEntryTooltip", &MoveEntryTooltip},
                                                       {"SelectTooltip", &SelectTooltip},
                                                       {"MoreOptionsTooltip", &MoreOptionsTooltip},
                                                       {"MoveKeyRangeTooltip", &MoveKeyRangeTooltip}}};

namespace {

constexpr CaptureOperationFlags DragFlags = CaptureUpdateOnPointerMove | CaptureEndOnPointerUp | CaptureScrollNearEdgesY;
constexpr CaptureOperationFlags RangeFlags = CaptureCursorSizeNS | CaptureGizmoFlag | DragFlags;

// Adapts a member function to the callback type and drops the float argument. The viewport owns
// the operations that hold these callbacks, so the captured pointer lives as long as they do.
CaptureOperation::Callback Bind(SampleMapEditor::Viewport* v,
                                void (SampleMapEditor::Viewport::*f)(PointerEventArgs&, CaptureOperationState))
{
    return [v, f](PointerEventArgs& e, CaptureOperationState s, float) { (v->*f)(e, s); };
}

int32_t ClampKey(int32_t key) { return std::clamp(key, SampleMap::MinKey, SampleMap::MaxKey); }

} // namespace

SampleMapEditor::Piano::Piano(const ControlContext& ctx, SampleMapEditor& owner) : VerticalPiano(ctx), editor(owner) {}

// Asks the viewport so that the keyboard covers the same octaves as the grid beside it.
void SampleMapEditor::Piano::GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const
{
    editor.GetViewport().GetMinMaxVisibleOctave(first, bound);
}

void SampleMapEditor::Piano::OnRender(GraphicsBase& g) { RenderPiano(g, nullptr); }

// Scrolling back uses the reciprocal factor, so one notch each way cancels out apart from clamping
// and snapping. The event is marked handled because the editor itself scrolls on the wheel. The
// piano starts at the top of the editor, so its y can be passed on as it is.
void SampleMapEditor::Piano::OnMouseWheel(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    const float factor = Settings::MouseWheelSpeedFactorLog2();
    editor.ZoomYAtLocation(e.Y(), e.ScrollY() >= 0 ? factor : 1.0f / factor);
    e.MarkHandled();
}

// Lower keys lie further down the screen, so the low handle gets the downward image and the high
// handle the upward one. Container scrolling is off because the conversions below add the scroll.
SampleMapEditor::Viewport::Viewport(const ControlContext& ctx, SampleMapEditor& owner)
    : ClippedControl(ctx),
      editor(owner),
      mapSample(*this, Bind(this, &Viewport::MapSample), DragFlags),
      moveSamples(*this, Bind(this, &Viewport::MoveSamples), CaptureCursorMove | DragFlags),
      moveKeyLo(*this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MoveKeyRange(e, s, false); },
                RangeFlags, "GizmoResizeS"),
      moveKeyHi(*this, [this](PointerEventArgs& e, CaptureOperationState s, float) { MoveKeyRange(e, s, true); },
                RangeFlags, "GizmoResizeN"),
      selectRectangle(*this, Bind(this, &Viewport::SelectRectangle),
                      CaptureThresholdMobileOnly | CaptureSupportsAbortStateMobileOnly | DragFlags)
{
    SetClipRegionEnabled(true);
    SetApplyContainerScrollX(false);
    SetApplyContainerScrollY(false);
    SetSupportsDoubleClick(true);
    moveKeyLo.SetTooltip("<MouseLeft><Drag> " + MoveKeyRangeTooltip.Value());
    moveKeyHi.SetTooltip("<MouseLeft><Drag> " + MoveKeyRangeTooltip.Value());
}

SampleMapEditor::Viewport::~Viewport() = default;

std::unique_ptr<CaptureGizmo> SampleMapEditor::Viewport::CreateGizmo(CaptureOperation* op, float scale,
                                                                     TextureAtlasRef img)
{
    return std::make_unique<SampleMapEditorCaptureGizmo>(op, scale, img);
}

// The static cast relies on CreateGizmo making this gizmo type for the viewport's operations; the
// two must change together.
SampleMapEditorCaptureGizmo& SampleMapEditor::Viewport::KeyGizmo(bool high) const
{
    return *static_cast<SampleMapEditorCaptureGizmo*>((high ? moveKeyHi : moveKeyLo).Gizmo());
}

// Measures up from the bottom of the map, so row is negative and dividing by the negative row
// height gives a count from the lowest key. With 12-pixel rows, a height of 1296 and a lowest key
// of 12, y 1280 gives -16 / -12 = 1 and so key 13. Positions outside the map clamp to the nearest
// end key.
int32_t SampleMapEditor::Viewport::PixelYToNoteValue(int32_t y, bool addScroll) const
{
    const int32_t virtualHeight = editor.VirtualSizeY();
    const int32_t row = (y + (addScroll ? editor.ScrollY() : 0)) - virtualHeight;
    return ClampKey(row / -editor.NoteSizeY() + SampleMap::MinKey);
}

// Gives the bottom edge of a row, or its middle with centre set. Under the same sizes, key 69 has
// its bottom edge at 1296 - 57 * 12 = 612 and its middle at 606.
float SampleMapEditor::Viewport::NoteValueToPixelY(int32_t key, bool subtractScroll, bool centre) const
{
    return float(editor.VirtualSizeY()) -
           (float(key - SampleMap::MinKey) + (centre ? 0.5f : 0.0f)) * float(editor.NoteSizeY()) -
           (subtractScroll ? float(editor.ScrollY()) : 0.0f);
}

Rectangle SampleMapEditor::Viewport::GetSampleRectangle(int32_t key) const
{
    const int32_t bottom = int32_t(NoteValueToPixelY(key, true, false));
    return Rectangle(0, bottom - editor.NoteSizeY(), Width(), editor.NoteSizeY());
}

// The bound is one past the last visible octave. With keys 40 to 75 in view, first is 28 / 12 = 2
// and bound is 63 / 12 + 1 = 6. The cap of 9 matches the 108 keys.
void SampleMapEditor::Viewport::GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const
{
    const int32_t bottomKey = PixelYToNoteValue(Height(), true);
    const int32_t topKey = PixelYToNoteValue(0, true);
    first = std::min((bottomKey - SampleMap::MinKey) / 12, 9);
    bound = std::min((topKey - SampleMap::MinKey) / 12 + 1, 9);
}

// Handles win over rows because they can lie on top of them. After that an occupied row moves
// entries, and an empty one maps the chosen sample if there is one; null starts no drag.
CaptureOperation* SampleMapEditor::Viewport::GetCaptureOperationForPosition(Point p)
{
    if (CaptureGizmo* gizmo = FindGizmoAtPosition(p, false))
        return gizmo->Operation;
    const SampleMap* map = editor.EditedMap();
    if (!map)
        return nullptr;
    const int32_t key = PixelYToNoteValue(p.y, true);
    if (map->GetEntry(key, false))
        return &moveSamples;
    return editor.SelectedSample() ? &mapSample : nullptr;
}

// Stores the key as well as the point, since the view may scroll during the drag and the same
// pixel would then mean another key. MoveSamples measures its distance from this key and
// SelectRectangle spans from it.
void SampleMapEditor::Viewport::OnCaptureOperationStarting(Point p, CaptureOperation*)
{
    captureNoteValue = PixelYToNoteValue(p.y, true);
    captureStart = p;
}

void SampleMapEditor::Viewport::OnPointerDown(PointerEventArgs& e)
{
    if (e.Handled())
        return;
    if (e.Left()) {
        if (CaptureOperation* op = GetCaptureOperationForPosition(e.Position()))
            StartCaptureOperation(e, op);
    } else if (e.Right()) {
        // A right press may become a rectangle drag or a menu click. The delayed press starts the
        // rectangle; a release with no drag running opens the menu.
        e.DelayRightClick();
    }
}

void SampleMapEditor::Viewport::OnPointerDownDelayed(PointerEventArgs& e)
{
    if (!e.Handled() && e.Right())
        StartCaptureOperation(e, &selectRectangle);
}

void SampleMapEditor::Viewport::OnPointerUp(PointerEventArgs& e)
{
    const SampleMap* map = editor.EditedMap();
    if (e.Handled() || !e.Right() || !map || Control::captureOperation)
        return;
    const int32_t key = PixelYToNoteValue(e.Y(), true);
    const SampleMapEntry* entry = map->GetEntry(key, false);
    if (!entry || entry->RootKey() != key)
        return;
    // A click inside a multiple selection keeps it, so that the menu can act on all of it.
    if (!editor.IsEntrySelected(key))
        editor.SetSelection({key});
    HandleContextMenu(key);
}

void SampleMapEditor::Viewport::HandleContextMenu(int32_t key)
{
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!app)
        return;
    // The key is captured by value because the menu runs after this call has returned.
    std::vector<ContextMenuOption> options;
    if (editor.SelectedEntries().size() > 1)
        options.push_back(ContextMenuOption("MenuDeleteSelection", SampleMapEditor::DeleteSelectedSamplesContext.Value(),
                                            [this] { editor.UnmapSelectedEntries(); }));
    else
        options.push_back(ContextMenuOption("MenuDelete", SampleMapEditor::DeleteSampleContext.Value(),
                                            [this, key] { editor.UnmapSingleSample(key); }));
    app->ShowContextMenuAsync(std::move(options), ContextMenuAllowCaptureOperations);
}

void SampleMapEditor::Viewport::OnMouseDoubleClick(PointerEventArgs& e)
{
    const SampleMap* map = editor.EditedMap();
    if (e.Handled() || !e.Left() || !map)
        return;
    const int32_t key = PixelYToNoteValue(e.Y(), true);
    const SampleMapEntry* entry = map->GetEntry(key, false);
    if (!entry || entry->RootKey() != key)
        return;
    const double now = ParentWindow() ? ParentWindow()->Now() : 0.0;
    // Two quick clicks on an empty row would map a sample with the first and delete it with the
    // second. A double-click on the key just mapped is therefore ignored for a short time.
    if (now - lastMappedSampleTime <= MapThenDoubleClickSeconds && key == lastMappedNoteValue)
        return;
    editor.UnmapSingleSample(key);
    e.MarkHandled();
}

void SampleMapEditor::Viewport::OnPointerMove(PointerEventArgs& e)
{
    const std::string tooltip = BuildTooltip(e.Position());
    if (tooltip != ToolTip())
        SetToolTip(tooltip);
}

std::string SampleMapEditor::Viewport::BuildTooltip(Point p) const
{
    std::string first;
    const SampleMap* map = editor.EditedMap();
    const int32_t key = PixelYToNoteValue(p.y, true);
    const SampleMapEntry* entry = map ? map->GetEntry(key, false) : nullptr;
    if (CaptureGizmo* gizmo = FindGizmoAtPosition(p, false))
        first = gizmo->Operation ? gizmo->Operation->Tooltip() : "";
    else if (entry && entry->RootKey() == key)
        first = "<MouseLeft><Drag> " + MoveEntryTooltip.Value();
    else if (editor.SelectedSample())
        first = "<MouseLeft><Drag> " + MapSampleTooltip.Value();
    return first + " - <MouseRight><Drag> " + SelectTooltip.Value() + " - <MouseRight> " + MoreOptionsTooltip.Value();
}

// A drag from this viewport keeps its own cursor wherever the pointer goes. Otherwise the cursor
// previews what a press would start, and falls back to the base class when that operation has
// none.
void SampleMapEditor::Viewport::GetCursor(Point windowPos, CursorHandle& cursor)
{
    if (Control::captureOperation && Control::captureControl == this) {
        cursor = Control::captureOperation->Cursor();
        return;
    }
    if (CaptureOperation* op = GetCaptureOperationForPosition(WindowToControl(windowPos)); op && op->Cursor()) {
        cursor = op->Cursor();
        return;
    }
    ClippedControl::GetCursor(windowPos, cursor);
}

// The first call of a drag opens the transaction; later ones, the last included, roll the map back
// to its state before the drag. A sample dragged over keys 60, 61 and 62 thus ends up on 62 alone.
bool SampleMapEditor::Viewport::BeginOrRestore(CaptureOperationState state)
{
    UndoRedoManager* undo = editor.Undo();
    SampleMap* map = editor.EditedMap();
    if (!undo || !map)
        return false;
    if (state == CaptureOperationState::Starting)
        undo->BeginTransaction(TransactionScope::SampleMap, map->Id());
    else if (undo->HasTransactionInProgress())
        undo->RestoreTransaction();
    return true;
}

// On true the write lock is held and the caller must release it. On false the drag has been rolled
// back and the lock is already released, so the caller just returns.
bool SampleMapEditor::Viewport::LockUnlessAborted(CaptureOperationState state, Project& project,
                                                  UndoRedoManager& undo)
{
    project.LockPlayerWrite();
    if (state != CaptureOperationState::Aborting)
        return true;
    if (undo.HasTransactionInProgress()) {
        undo.RestoreTransaction();
        undo.AbortTransaction();
    }
    project.UnlockPlayerWrite();
    return false;
}

void SampleMapEditor::Viewport::MapSample(PointerEventArgs& e, CaptureOperationState state)
{
    SampleMap* map = editor.EditedMap();
    Project* project = editor.MapProject();
    UndoRedoManager* undo = editor.Undo();
    if (!map || !project || !undo || state == CaptureOperationState::Aborting)
        return;
    // Taken before the restore, which changes the map too. The early return below has to give it
    // back.
    project->LockPlayerWrite();
    if (!BeginOrRestore(state)) {
        project->UnlockPlayerWrite();
        return;
    }
    map = editor.EditedMap(); // a restore rebuilds the map's entries, not the map
    const int32_t key = PixelYToNoteValue(e.Y(), true);
    map->MapSample(map->CreateEntry(key, editor.SelectedSample()));
    // The new placement wins: its neighbours give way.
    std::vector<int32_t> others;
    // The keys are copied out first because resolving overlaps may change the entries being
    // walked.
    for (const auto& entry : map->Entries())
        if (entry->RootKey() != key)
            others.push_back(entry->RootKey());
    for (int32_t other : others)
        map->EnsureNoOverlap(other);
    editor.UnlockStamping(*project);
    editor.SetSelection({key});
    if (state == CaptureOperationState::Ending) {
        undo->EndTransaction(false);
        // Remembered for OnMouseDoubleClick, which uses both values to tell a fresh mapping from a
        // request to delete.
        lastMappedSampleTime = ParentWindow() ? ParentWindow()->Now() : 0.0;
        lastMappedNoteValue = key;
    }
    MarkDirty();
}

void SampleMapEditor::Viewport::MoveSamples(PointerEventArgs& e, CaptureOperationState state)
{
    SampleMap* map = editor.EditedMap();
    Project* project = editor.MapProject();
    UndoRedoManager* undo = editor.Undo();
    if (!map || !project || !undo)
        return;
    if (!LockUnlessAborted(state, *project, *undo))
        return;
    // Grabbing an entry outside the selection moves that entry alone; grabbing a selected one
    // moves the whole selection.
    if (state == CaptureOperationState::Starting && !editor.IsEntrySelected(captureNoteValue))
        editor.SetSelection({captureNoteValue});
    // Each update replaces the editor's selection with the moved keys while the map goes back to
    // its start, so the starting keys need their own copy. From {60, 64}, a distance of 2 gives
    // {62, 66}, and the next update again counts from 60 and 64.
    static std::vector<int32_t> selectionAtStart;
    if (state == CaptureOperationState::Starting)
        selectionAtStart = editor.SelectedEntries();
    BeginOrRestore(state);
    const int32_t c = PixelYToNoteValue(e.Y(), true), d = captureNoteValue;
    if (c != d) {
        // Collected in selection order (ascending keys), then taken out of the map.
        std::vector<std::unique_ptr<SampleMapEntry>> taken;
        // Clones are taken so that the entries outlive being unmapped. The root key test skips a
        // key that finds an entry rooted elsewhere.
        for (int32_t key : selectionAtStart)
            if (const SampleMapEntry* entry = map->GetEntry(key, false); entry && entry->RootKey() == key)
                taken.push_back(CloneEntry(*map, *entry));
        // The whole selection leaves the map before any of it is placed. Moving {60, 61} up by one
        // entry at a time would put 60 onto 61 while the old 61 was still there.
        for (const auto& entry : taken)
            map->UnmapSample(entry->RootKey());
        const int32_t delta = c - d;
        std::vector<int32_t> movedKeys;
        for (auto& entry : taken) {
            // The three keys are clamped separately, so a range shrinks against the end of the
            // map: root 118 with range 116 to 119, moved up by 3, becomes 119 for all three.
            entry->Move(ClampKey(entry->RootKey() + delta), ClampKey(entry->LowKey() + delta),
                        ClampKey(entry->HighKey() + delta));
            // Clears the target key, whether an unselected entry or an earlier moved one sits
            // there; the entry being placed replaces it.
            map->UnmapSample(entry->RootKey());
            // Of two entries clamped onto one key the later stays, once in the selection.
            std::erase(movedKeys, entry->RootKey());
            movedKeys.push_back(entry->RootKey());
            map->MapSample(std::move(entry));
        }
        std::vector<int32_t> still;
        for (const auto& entry : map->Entries())
            if (std::find(movedKeys.begin(), movedKeys.end(), entry->RootKey()) == movedKeys.end())
                still.push_back(entry->RootKey());
        // Entries that stayed put give way first, then overlaps among the moved ones are settled.
        for (int32_t key : still)
            map->EnsureNoOverlap(key);
        for (int32_t key : movedKeys)
            map->EnsureNoOverlap(key);
        editor.SetSelection(movedKeys);
    } else {
        editor.SetSelection(selectionAtStart);
    }
    editor.UnlockStamping(*project);
    if (state == CaptureOperationState::Ending) {
        // The rows are rebuilt once at the end, since the restores and clones have replaced the
        // entries they were made for.
        editor.RefreshEntryProperties();
        if (c == d)
            undo->AbortTransaction();
        else
            undo->EndTransaction(false);
    }
    MarkDirty();
}

void SampleMapEditor::Viewport::MoveKeyRange(PointerEventArgs& e, CaptureOperationState state, bool high)
{
    SampleMap* map = editor.EditedMap();
    Project* project = editor.MapProject();
    UndoRedoManager* undo = editor.Undo();
    if (!map || !project || !undo || editor.SelectedEntries().empty())
        return;
    if (!LockUnlessAborted(state, *project, *undo))
        return;
    BeginOrRestore(state);
    // Adds the offset between the pointer and the handle's row, so that pressing the handle
    // off-centre does not make the edge jump.
    const int32_t k = PixelYToNoteValue(e.Y() + Control::captureToGizmoVirtualPos.y, true);
    const int32_t key = editor.SelectedEntries().front();
    const auto& all = map->Entries();
    // The position in the list gives the neighbours, which relies on the entries being in root key
    // order.
    const auto found = std::find_if(all.begin(), all.end(), [key](const auto& e) { return e->RootKey() == key; });
    const int32_t index = found == all.end() ? -1 : int32_t(found - all.begin());
    SampleMapEntry* entry = map->GetEntry(key, false);
    if (entry && entry->RootKey() == key && index >= 0) {
        const auto& entries = map->Entries();
        if (high) {
            // The upper edge stops below the next root: with roots 60 and 67 it can reach 66. The
            // maximum with key keeps the clamp bounds in order, which std::clamp requires.
            const int32_t upper = size_t(index) + 1 < entries.size() ? entries[size_t(index) + 1]->RootKey() - 1
                                                                     : SampleMap::MaxKey;
            entry->SetHighKey(std::clamp(k, key, std::max(key, upper)));
        } else {
            // Mirrors the upper edge: with a previous root of 55 and this root at 60, the low key
            // stays within 56 to 60.
            const int32_t lower = index > 0 ? entries[size_t(index) - 1]->RootKey() + 1 : SampleMap::MinKey;
            entry->SetLowKey(std::clamp(k, std::min(lower, key), key));
        }
        // The handle follows the pointer while NoteValue keeps the clamped key. UpdateMoveKeyGizmo
        // leaves a dragged handle alone, so both are set here.
        SampleMapEditorCaptureGizmo& gizmo = KeyGizmo(high);
        gizmo.DisplayPosition.y = e.Y() + Control::captureToGizmoDisplayPos.y;
        gizmo.NoteValue = high ? entry->HighKey() : entry->LowKey();
        for (const auto& other : entries)
            if (other->RootKey() != key)
                map->EnsureNoOverlap(other->RootKey());
    }
    editor.UnlockStamping(*project);
    if (state == CaptureOperationState::Ending)
        undo->EndTransaction(false);
    MarkDirty();
}

// Changes the selection and not the map, so it needs neither the write lock nor an undo step.
void SampleMapEditor::Viewport::SelectRectangle(PointerEventArgs& e, CaptureOperationState state)
{
    if (state == CaptureOperationState::Starting || state == CaptureOperationState::Aborting)
        HideTouchSelectIndicator();
    if (state == CaptureOperationState::Aborting)
        return;
    editor.UpdateSelection(e.Position(), captureStart, captureNoteValue);
    if (state == CaptureOperationState::Ending) {
        editor.ClearSelectionRect();
        editor.RefreshEntryProperties();
    }
}

void SampleMapEditor::Viewport::UpdateGizmos()
{
    UpdateMoveKeyGizmo(false);
    UpdateMoveKeyGizmo(true);
}

void SampleMapEditor::Viewport::UpdateMoveKeyGizmo(bool high)
{
    SampleMapEditorCaptureGizmo& gizmo = KeyGizmo(high);
    CaptureOperation& op = high ? moveKeyHi : moveKeyLo;
    // A handle being dragged keeps the position MoveKeyRange gave it; recomputing it from the key
    // would pull it away from the pointer.
    if (Control::captureOperation == &op) {
        gizmo.Active = true;
        return;
    }
    gizmo.Active = false;
    const SampleMap* map = editor.EditedMap();
    // A key range is shaped for one entry at a time, so both handles hide when several or none are
    // selected, and during other drags.
    if (Control::captureOperation || !map || editor.SelectedEntries().size() != 1)
        return;
    const int32_t key = editor.SelectedEntries().front();
    const SampleMapEntry* entry = map->GetEntry(key, false);
    if (!entry || entry->RootKey() != key || !entry->Sample())
        return;
    const HashName format = entry->Sample()->TargetFormat();
    if (!map->SupportsSampleFormat(format))
        return;
    gizmo.Active = map->SupportsKeyRange(format);
    gizmo.NoteValue = high ? entry->HighKey() : entry->LowKey();
    gizmo.GizmoColor = entry->Sample()->GetColor();
    const ToolPanel* tools = editor.Tools();
    // Centres the handle in the space left of the tool panel, so a panel starting at 1200 puts it
    // at 600.
    const int32_t x = (tools ? WindowToControl(tools->WindowPosition()).x : Width()) / 2;
    const int32_t y = int32_t(NoteValueToPixelY(gizmo.NoteValue, true, true));
    // Moves the handle clear of its row: 12-pixel rows and a radius of 8 give 6 + 12 = 18 pixels,
    // up for the high key and down for the low one.
    const int32_t shift = editor.NoteSizeY() / 2 + 3 * gizmo.Radius / 2;
    const int32_t lo = 5 * gizmo.Radius / 2, hi = Height() - 5 * gizmo.Radius / 2;
    const int32_t display = high ? y - shift : y + shift;
    gizmo.VirtualPosition = Point(x, y);
    // VirtualPosition keeps the true row while the drawn position is held inside the viewport.
    // When the viewport is too short the bounds cross, as with radius 8 and height 30 giving 20
    // and 10, and are swapped to keep the clamp valid.
    gizmo.DisplayPosition = Point(x, lo <= hi ? std::clamp(display, lo, hi) : std::clamp(display, hi, lo));
}

} // namespace ostra
