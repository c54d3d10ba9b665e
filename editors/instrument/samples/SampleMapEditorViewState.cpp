// The sample-map editor's view state in undo snapshots, and the application
// events it follows.
#include "app/OstraStudio.h"
#include "editors/instrument/OptionalViewSection.h"
#include "editors/instrument/samples/SampleMapEditor.h"
#include "editors/instrument/samples/SampleMapEditorViewport.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/samples/SampleParameters.h"

namespace ostra {

namespace {

// Stored beside each subscription id, because an id has meaning only for the event that issued it
// and Unsubscribe must go back to that event.
enum Subscription { Created = 0, Deleted = 1, Renamed = 2 };

} // namespace

// One pass serves reading, writing and hashing, so the order of the calls is the format. The map
// id, -1 for none, is left out of hashes. Nothing is applied to the editor until the whole record
// has been read.
void SampleMapEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    const bool reading = buffer.IsReading();
    // A map that has left the project is dropped before its id is written, so the snapshot does
    // not point at it.
    if (!reading && sampleMap && !IsValidSampleMap(sampleMap))
        sampleMap = nullptr;
    int32_t mapId = sampleMap ? sampleMap->Id() : -1;
    if (!buffer.IsForHash())
        buffer.Serialize(mapId, true);
    SampleMap* loaded = sampleMap;
    if (reading) {
        Project* project = buffer.Project() ? buffer.Project() : OstraStudio::StaticProject;
        loaded = project && mapId >= 0 ? project->FindSampleMap(mapId) : nullptr;
    }
    int32_t count = int32_t(selectedEntries.size());
    buffer.Serialize(count);
    std::vector<int32_t> keys = selectedEntries;
    // The size is asked for before the vector is allocated. The product is taken in 64 bits
    // because a count of 1,000,000,000 needs 4,000,000,000 bytes, more than 32 signed bits hold; a
    // negative count gives an empty vector.
    if (reading) {
        buffer.EnsureReadable(int64_t(count) * int64_t(sizeof(int32_t)));
        keys.assign(size_t(std::max(count, 0)), 0);
    }
    for (int32_t& key : keys)
        buffer.Serialize(key);
    int32_t scrollY = ScrollY();
    float storedZoomY = zoomY;
    const bool section = OptionalViewSectionPresent(buffer) && buffer.BeginOptionalSection(serializeFullAppState);
    if (section) {
        buffer.Serialize(scrollY);
        buffer.Serialize(storedZoomY);
        buffer.EndOptionalSection();
    }
    if (!reading)
        return;
    selectedEntries = keys;
    // Lookup is a binary search, so stored keys are put in order whatever order they were read in.
    std::sort(selectedEntries.begin(), selectedEntries.end());
    if (!section) {
        sampleMap = loaded;
        return;
    }
    // The scroll comes last: starting the edit centres the view and the zoom changes the virtual
    // height, so either would disturb a scroll set earlier.
    StartEditSampleMap(loaded, false);
    SetZoomY(storedZoomY);
    SetScrollY(scrollY);
}

void SampleMapEditor::OnAddedToWindow()
{
    SampleMapEditorPane::OnAddedToWindow();
    OstraStudio* app = OstraStudio::StaticInstance;
    // An editor that is still subscribed must not subscribe twice, or each event would reach it
    // twice.
    if (!app || subscribedApp)
        return;
    subscribedApp = app;
    subscriptions.emplace_back(Created, app->ObjectCreated.Subscribe([this](OstraStudio::ModelObject) {
        if (sampleMap)
            RefreshSampleList();
    }));
    subscriptions.emplace_back(Deleted, app->ObjectDeleted.Subscribe([this](OstraStudio::ModelObject object) {
        if (VisibleAndInWindow() && sampleMap) {
            const Generator* generator = sampleMap->Generator();
            const Instrument* instrument = generator ? generator->Instrument() : nullptr;
            // Losing the map, its generator or its instrument closes the pane. The map pointer is
            // cleared first, so code reached from closing finds no map, and the selection is then
            // emptied by SanitizeSelection.
            if (object == static_cast<const void*>(sampleMap) || object == static_cast<const void*>(generator) ||
                object == static_cast<const void*>(instrument) || !IsValidSampleMap(sampleMap)) {
                sampleMap = nullptr;
                ClosePane();
            } else {
                RefreshSampleList();
            }
        }
        SanitizeSelection();
    }));
    subscriptions.emplace_back(Renamed,
                               app->ObjectRenamed.Subscribe([this](OstraStudio::ModelObject) { UpdateEditContext(); }));
    UpdateEditContext();
    RefreshSampleList();
}

void SampleMapEditor::OnRemovingFromWindow()
{
    Unsubscribe();
    SampleMapEditorPane::OnRemovingFromWindow();
}

// Can be called repeatedly: removal from the window and the destructor both come here, and the
// second call returns at once.
void SampleMapEditor::Unsubscribe()
{
    if (!subscribedApp)
        return;
    for (auto [which, id] : subscriptions) {
        if (which == Created)
            subscribedApp->ObjectCreated.Unsubscribe(id);
        else if (which == Deleted)
            subscribedApp->ObjectDeleted.Unsubscribe(id);
        else
            subscribedApp->ObjectRenamed.Unsubscribe(id);
    }
    subscriptions.clear();
    subscribedApp = nullptr;
}

} // namespace ostra
