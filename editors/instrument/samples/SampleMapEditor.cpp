#include "editors/instrument/samples/SampleMapEditor.h"

#include <algorithm>
#include <cmath>

#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/ToolPanel.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/window/ControlWindow.h"
#include "editors/instrument/EditorUndo.h"
#include "editors/instrument/StampedPlayerWrite.h"
#include "editors/instrument/samples/SampleMapEditorViewport.h"
#include "editors/instrument/samples/SampleMapEntryValues.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "platform/ZoomSnapping.h"
#include "render/DpiScaling.h"
#include "platform/settings/Settings.h"
#include "editors/frame/ShortcutMatch.h"
#include "controls/events/KeyEventArgs.h"

namespace ostra {

const LocalizedTexts SampleMapEditor::Texts{"SampleMapEditor",
                                            {{"EditingSampleMapLabel", &EditingSampleMapLabel},
                                             {"SupportedSampleFormatsLabel", &SupportedSampleFormatsLabel},
                                             {"UnsupportedFormatLabel", &UnsupportedFormatLabel},
                                             {"DeleteSelectedSamplesContext", &DeleteSelectedSamplesContext},
                                             {"DeleteSampleContext", &DeleteSampleContext},
                                             {"SampleTool", &SampleTool},
                                             {"EntryTool", &EntryTool}}};

namespace {

// The container resizes the editor; until then it lays out in this frame.
constexpr int InitialSize = 2000;

} // namespace

// The pixel sizes and the frame come first because the children are laid out from them. A resize
// can reach ResizeToolPanel while tools is still null, which that method tolerates; LoadSettings
// does not, so it must follow BuildToolPanel.
SampleMapEditor::SampleMapEditor(const ControlContext& ctx)
    : SampleMapEditorPane(ctx), editContext(EditingSampleMapLabel.Value(), false)
{
    SetIsMainEditor(true);
    SetManagesKeyboardFocus(true);
    mouseWheelScrollsVertically = true;
    pianoSizeX = Dpi().ScaleForWindow(64);
    toolsSizeX = Dpi().ScaleForWindow(300);
    toolsMargin = Dpi().ScaleForWindow(10);
    Resize(InitialSize, InitialSize);
    BuildChildren();
    BuildToolPanel();
    ResizeToolPanel();
    UpdateZoomStuff();
    LoadSettings();
    SetVirtualSizeX(0);
}

// The application event handlers capture this editor, so they have to go before it does. After a
// normal removal from the window the call finds nothing left to do.
SampleMapEditor::~SampleMapEditor() { Unsubscribe(); }

// The piano keeps a fixed width on the left and the viewport takes the rest, 1936 of 2000 pixels
// at scale 1. Both opt out of container scrolling because their coordinate conversions apply the
// editor's scroll themselves. The control tree takes ownership; the two members are plain pointers
// into it.
void SampleMapEditor::BuildChildren()
{
    auto ownedPiano = std::make_unique<Piano>(Context(), *this);
    ownedPiano->Move(0, 0, pianoSizeX, Height());
    ownedPiano->SetAnchor(AnchorStyles(AnchorLeft | AnchorTop | AnchorBottom));
    ownedPiano->SetApplyContainerScrollX(false);
    ownedPiano->SetApplyContainerScrollY(false);
    auto ownedViewport = std::make_unique<Viewport>(Context(), *this);
    ownedViewport->Move(pianoSizeX, 0, Width() - pianoSizeX, Height());
    ownedViewport->SetAnchor(AnchorAll);
    piano = AddOwnedControl(std::move(ownedPiano));
    viewport = AddOwnedControl(std::move(ownedViewport));
}

UndoRedoManager* SampleMapEditor::Undo() const
{
    return AppUndoOr(standaloneUndo);
}

Project* SampleMapEditor::MapProject() const
{
    if (!sampleMap || !sampleMap->Generator() || !sampleMap->Generator()->Instrument())
        return OstraStudio::StaticProject;
    return sampleMap->Generator()->Instrument()->Project();
}

void SampleMapEditor::UnlockStamping(Project& project)
{
    UnlockPlayerWriteStamping(project, sampleMap);
}

// Looks the id up in the edited map's project and compares addresses, so an id that now finds a
// different object fails as well as one that finds none.
bool SampleMapEditor::IsValidSampleMap(const SampleMap* map) const
{
    const Project* project = MapProject();
    return map && project && project->FindSampleMap(map->Id()) == map;
}

void SampleMapEditor::StartEditSampleMap(SampleMap* map, bool clearSelection)
{
    sampleMap = map;
    dummyEntry = map ? map->CreateEntry(0, nullptr) : nullptr;
    if (clearSelection)
        ClearSelection();
    else
        SanitizeSelection();
    UpdateEditContext();
    RefreshSampleList();
    RefreshEntryProperties();
    CenterOnMappedSamples();
}

// Does nothing outside a window, so OnAddedToWindow calls it again for a map that was set earlier.
void SampleMapEditor::UpdateEditContext()
{
    if (!ParentWindow() || !IsValidSampleMap(sampleMap))
        return;
    const Generator* generator = sampleMap->Generator();
    const EditedObject chain[] = {static_cast<const Instrument*>(generator ? generator->Instrument() : nullptr),
                                  generator};
    editContext.Build(chain);
    MarkDirty();
}

void SampleMapEditor::ClosePane()
{
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app->Root())
        app->Root()->OpenEditor(nullptr, true);
    if (ParentWindow())
        ParentWindow()->SetKeyboardFocusEditor(nullptr);
}

// Selection.

void SampleMapEditor::ClearSelection()
{
    selectedEntries.clear();
    RefreshEntryProperties();
    MarkDirty();
}

// Adds without looking for duplicates, so the caller must pass a key that is not yet selected;
// SelectAll clears the selection first for this reason.
void SampleMapEditor::AddEntryToSelection(int32_t key)
{
    selectedEntries.push_back(key);
    std::sort(selectedEntries.begin(), selectedEntries.end());
    UpdateDummyEntry();
}

// Accepts keys in any order and with repeats: {64, 60, 64} becomes {60, 64}. An unchanged set
// returns early without a redraw. The entry rows are not rebuilt here; the move and rectangle
// drags do that once, when they end.
void SampleMapEditor::SetSelection(std::vector<int32_t> keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (keys == selectedEntries)
        return;
    selectedEntries = std::move(keys);
    UpdateDummyEntry();
    MarkDirty();
}

bool SampleMapEditor::IsEntrySelected(int32_t key) const
{
    return std::binary_search(selectedEntries.begin(), selectedEntries.end(), key);
}

void SampleMapEditor::SanitizeSelection()
{
    if (!sampleMap) {
        ClearSelection();
        return;
    }
    // Runs backwards so that an erase shifts just the keys already checked.
    for (size_t i = selectedEntries.size(); i-- > 0;)
        if (!sampleMap->GetEntry(selectedEntries[i], false))
            selectedEntries.erase(selectedEntries.begin() + std::ptrdiff_t(i));
}

void SampleMapEditor::SelectAll()
{
    ClearSelection();
    if (sampleMap)
        for (const auto& entry : sampleMap->Entries())
            AddEntryToSelection(entry->RootKey());
    RefreshEntryProperties();
}

void SampleMapEditor::UpdateDummyEntry()
{
    if (selectedEntries.empty() || !sampleMap || !dummyEntry)
        return;
    if (const SampleMapEntry* first = sampleMap->GetEntry(selectedEntries.front(), false))
        CopyEntryParameterValues(*first, *dummyEntry);
}

void SampleMapEditor::ClearSelectionRect()
{
    if (selectionRectNoteMin == -1 && selectionRectNoteMax == -1)
        return;
    selectionRectNoteMin = selectionRectNoteMax = -1;
    MarkDirty();
}

// Pixel y grows downwards while keys grow upwards, so a pointer below the start gives the low end:
// from key 60 down to key 55 selects 55 to 60. Scrolling during the drag can put the pointer's key
// on the other side of the start key; the range is then empty and the rectangle goes, but the
// selection stays.
void SampleMapEditor::UpdateSelection(Point pointer, Point start, int32_t startKey)
{
    const int32_t k = viewport->PixelYToNoteValue(pointer.y, true);
    const int32_t lo = pointer.y > start.y ? k : startKey, hi = pointer.y > start.y ? startKey : k;
    if (hi < lo) {
        ClearSelectionRect();
        return;
    }
    if (lo != selectionRectNoteMin || hi != selectionRectNoteMax) {
        selectionRectNoteMin = lo;
        selectionRectNoteMax = hi;
        MarkDirty();
    }
    std::vector<int32_t> inside;
    if (sampleMap)
        for (const auto& entry : sampleMap->Entries())
            if (entry->RootKey() >= lo && entry->RootKey() <= hi)
                inside.push_back(entry->RootKey());
    SetSelection(std::move(inside));
}

// Mapping commands.

bool SampleMapEditor::ChangeMapInOneStep(const std::function<void()>& change)
{
    // The checks precede both the transaction and the lock, so a false return leaves neither open.
    // The transaction begins before the change and ends after the lock is released.
    Project* project = MapProject();
    UndoRedoManager* undo = Undo();
    if (!sampleMap || !project || !undo)
        return false;
    undo->BeginTransaction(TransactionScope::SampleMap, sampleMap->Id());
    project->LockPlayerWrite();
    change();
    UnlockStamping(*project);
    undo->EndTransaction(false);
    return true;
}

void SampleMapEditor::MapSingleSample(int32_t key)
{
    if (!ChangeMapInOneStep([this, key] { sampleMap->MapSample(sampleMap->CreateEntry(key, selectedSample)); }))
        return;
    SetSelection({key});
    MarkDirty();
}

void SampleMapEditor::UnmapSingleSample(int32_t key)
{
    // The key leaves the selection inside the change, so it is already gone when the transaction
    // ends.
    const bool changed = ChangeMapInOneStep([this, key] {
        sampleMap->UnmapSample(key);
        std::erase(selectedEntries, key);
    });
    if (changed)
        MarkDirty();
}

void SampleMapEditor::UnmapSelectedEntries()
{
    if (selectedEntries.empty())
        return;
    // The selection is cleared after the loop, which is still walking that vector.
    const bool changed = ChangeMapInOneStep([this] {
        for (int32_t key : selectedEntries)
            sampleMap->UnmapSample(key);
    });
    if (changed)
        ClearSelection();
}

// Zoom and scroll.

void SampleMapEditor::SetZoomY(float z)
{
    zoomY = SnapZoomToFactor(std::clamp(z, ZoomMinY, ZoomMaxY));
    UpdateZoomStuff();
    MarkDirty();
}

// Rounds to whole pixels so that rows share one height: zoom 2 at scale 1.25 gives 30 pixels a row
// and 3240 for the 108 rows. The virtual height is set before the scroll is applied again, so the
// scroll meets the new height.
void SampleMapEditor::UpdateZoomStuff()
{
    noteSizeY = int32_t(std::nearbyint(double(zoomY) * 12.0 * double(Dpi().Window())));
    SetVirtualSizeY(NumKeys * noteSizeY);
    SetScrollY(ScrollY());
}

// Keeps the map point under y in place by holding its fraction of the total height. With scroll
// 200, y 100 and a height going from 1296 to 2592, point 300 becomes 600 and the scroll 500. The
// new height is read after SetZoomY, so clamping and snapping are accounted for.
void SampleMapEditor::ZoomYAtLocation(int32_t y, float factor)
{
    const double s = ScrollY(), h = std::max(VirtualSizeY(), 1);
    SetZoomY(factor * zoomY);
    SetScrollY(int32_t(std::nearbyint((y + s) / h * double(VirtualSizeY()) - y)));
}

// Centres on the middle entry by position in the list, not by key distance: of two entries it
// takes the second.
void SampleMapEditor::CenterOnMappedSamples()
{
    if (!sampleMap)
        return;
    const auto& entries = sampleMap->Entries();
    const int32_t key = entries.empty() ? EmptyMapCentreKey : entries[entries.size() / 2]->RootKey();
    SetScrollY(int32_t(viewport->NoteValueToPixelY(key, false, true)) - viewport->Height() / 2);
}

void SampleMapEditor::OnResize(ResizeEventArgs& e)
{
    SampleMapEditorPane::OnResize(e);
    ResizeToolPanel();
}

// The base class gets the key first, and a key it handles goes no further. The shortcut setting
// may be unset, hence the test before it is dereferenced.
void SampleMapEditor::OnKeyDown(KeyEventArgs& e)
{
    SampleMapEditorPane::OnKeyDown(e);
    if (e.Handled())
        return;
    if (e.Key() == Keys::Escape) {
        ClearSelection();
        e.MarkHandled();
    } else if (Settings::SelectAllShortcut && ShortcutMatches(*Settings::SelectAllShortcut, e)) {
        SelectAll();
        e.MarkHandled();
    }
}

} // namespace ostra
