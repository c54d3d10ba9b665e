#include "app/standins/SequencerStandIn.h"

#include "app/OstraStudio.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "model/song/Track.h"

namespace ostra {

SequencerStandIn::~SequencerStandIn() { *alive = false; }

void SequencerStandIn::StartEditSong(ostra::Song* s)
{
    ListenForDeletions();
    song = s;
    selectedChannel = nullptr;
    if (song)
        for (const auto& channel : song->Channels())
            if (channel->AsInstrument()) {
                selectedChannel = channel.get();
                break;
            }
    Report("StartEditSong", s ? s->Id() : -1, s ? s->Name() : std::string());
}

void SequencerStandIn::SetSelectedChannel(Channel* channel, Track* track)
{
    selectedChannel = channel ? channel : (track ? track->GetChannel() : nullptr);
}

void SequencerStandIn::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    if (buffer.IsForHash())
        return;
    // After an undo step these may point at objects the step replaced; the
    // buffer must not look at them while reading.
    if (buffer.IsReading()) {
        song = nullptr;
        selectedChannel = nullptr;
    }
    buffer.Serialize(song);
    buffer.Serialize(selectedChannel);
    ReportingEditor::Serialize(buffer, serializeFullAppState);
}

void SequencerStandIn::ListenForDeletions()
{
    OstraStudio* app = OstraStudio::StaticInstance;
    if (!app || app == listenedApp)
        return;
    listenedApp = app;
    app->ObjectDeleted.Subscribe([this, alive = alive](const void* object) {
        if (*alive)
            App_ObjectDeleted(object);
    });
}

// The deleted object is still alive here; the next song is the first other one.
void SequencerStandIn::App_ObjectDeleted(const void* object)
{
    if (!song)
        return;
    if (object == selectedChannel)
        selectedChannel = nullptr;
    if (object != song)
        return;
    ostra::Song* next = nullptr;
    if (const ostra::Project* project = OstraStudio::StaticProject)
        for (const auto& other : project->Songs())
            if (other.get() != song) {
                next = other.get();
                break;
            }
    StartEditSong(next);
}

} // namespace ostra
