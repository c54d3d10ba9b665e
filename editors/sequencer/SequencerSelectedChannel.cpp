/*
 * Keeps the selected channel as an id and looks it up in the current song on request, so no
 * channel pointer is held between calls. The selection changes made here go through
 * SetSelectedChannel, which also notifies the application and marks the view dirty. StartEditSong
 * moves the view to another song: it stores the song first because the later steps read it, then
 * renews the selection, edit context and track rows, and lets the project's other songs release
 * their time caches.
 */
#include "app/OstraStudio.h"
#include "editors/sequencer/Sequencer.h"
#include "editors/sequencer/SequencerTrackList.h"
#include "model/project/Project.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/Song.h"

namespace ostra {

Channel* Sequencer::SelectedChannel() const
{
    if (!song || selectedChannelId < 0)
        return nullptr;
    return song->FindChannel(selectedChannelId);
}

void Sequencer::SetSelectedChannel(Channel* channel, Track* track)
{
    // A null channel clears the id and an instrument channel replaces it, while a channel of
    // another type leaves the previous id in place. Listeners are still told about the channel and
    // track passed in, so the event can name a channel that SelectedChannel() does not return.
    if (!channel)
        selectedChannelId = -1;
    else if (channel->TypeName() == ChannelType::Instrument)
        selectedChannelId = channel->Id();
    if (OstraStudio* app = App())
        app->SelectedChannelChanged.Raise(channel, track);
    MarkDirty();
}

void Sequencer::TrackClicked(Track* track) { SetSelectedChannel(track->GetChannel(), track); }

void Sequencer::EnsureSelectedChannelValid()
{
    // An id whose channel was removed from the song no longer resolves, and the selection then
    // falls back to the first instrument channel.
    if (selectedChannelId >= 0 && song && song->FindChannel(selectedChannelId))
        return;
    SelectFirstInstrumentChannel();
}

void Sequencer::SelectFirstInstrumentChannel()
{
    if (song)
        for (const auto& channel : song->Channels())
            if (channel->TypeName() == ChannelType::Instrument) {
                Track* first = channel->Tracks().empty() ? nullptr : channel->Tracks().front().get();
                SetSelectedChannel(channel.get(), first);
                return;
            }
    SetSelectedChannel(nullptr, nullptr);
}

bool Sequencer::IsValidSong(const ostra::Song* s) const
{
    // Comparing the pointer as well as the id rejects a song object that the project has since
    // replaced with another under the same id. The song is dereferenced here, so it must still
    // exist.
    return s && s->Project() && s->Project()->FindSong(s->Id()) == s;
}

void Sequencer::UpdateEditContext()
{
    if (!ParentWindow() || !IsValidSong(song))
        return;
    const EditedObject chain[] = {static_cast<const ostra::Song*>(song)};
    editContext.Build(chain);
}

void Sequencer::StartEditSong(ostra::Song* s)
{
    // The panes join the window before the application exists; the first
    // song it hands over is the earliest moment its events can be heard.
    SubscribeApp();
    song = s;
    SelectFirstInstrumentChannel();
    ClearSelection(true);
    UpdateEditContext();
    UpdateZoomStuff();
    UpdateRowMap();
    if (Control* panel = trackList->RecreateControls(nullptr))
        EnsureControlVisible(panel);
    ReleaseOtherSongsTimeCache();
    InvalidatePatternCaches();
    MarkDirty();
}

void Sequencer::ReleaseOtherSongsTimeCache()
{
    if (ostra::Project* project = GetProject())
        for (const auto& other : project->Songs())
            if (other.get() != song)
                other->ReleaseTimeCache();
}

} // namespace ostra
