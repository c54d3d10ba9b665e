// The application's events reach the editor only while it is in the window.
#include "app/OstraStudio.h"
#include "editors/pianoroll/PianoRoll.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// Tags stored beside each token, so that OnRemovingFromWindow can pick the event to unsubscribe
// from.
enum EventKind { Deleted, InstancesChanged, SongChanged, ChannelChanged, Created, InstrumentChanged, ParameterChanged };

} // namespace

void PianoRoll::OnAddedToWindow()
{
    PianoRollPane::OnAddedToWindow();
    OstraStudio* app = OstraStudio::StaticInstance;
    // A filled list means the handlers are already connected; subscribing again would run each of
    // them twice.
    if (!app || !subscriptions.empty())
        return;
    subscribedApp = app;
    subscriptions.emplace_back(Deleted, app->ObjectDeleted.Subscribe([this](OstraStudio::ModelObject object) {
        // Comes first because it can clear the track pointer, which the lines below would
        // otherwise follow.
        DropVanishedTrack();
        if (!track)
            return;
        // Held as a bare address, since it is only compared with the deleted object.
        const void* channel = track->GetChannel();
        // Some other object went away: the editor stays open, but that object may have been a
        // ghost channel or have supplied parameters, so both lists are rebuilt.
        if (object != track && object != channel && object != Song()) {
            UpdateGhostNoteChannelList();
            UpdateNoteParameterList();
            return;
        }
        // Nothing of it may be touched from now on.
        track = nullptr;
        // The id and both kinds of selection go with the track, and the editor is closed last,
        // when it no longer refers to anything deleted.
        trackId = -1;
        selectedNotes.Clear();
        ClearSelectionRect();
        if (OstraStudio* owner = OstraStudio::StaticInstance)
            owner->CloseEditor(this, false);
    }));
    subscriptions.emplace_back(InstancesChanged, app->PatternInstancesIndicesChanged.Subscribe([this](ostra::Track* t) {
        // Renumbered instances would make the stored locations point at other notes. Tracks other
        // than the bound one do not matter here.
        if (t && t == static_cast<ostra::Track*>(track))
            ClearSelection();
    }));
    subscriptions.emplace_back(SongChanged, app->SongParametersChanged.Subscribe([this](ostra::Song* s) {
        if (s && s == Song()) {
            // Cleared before the zoom values are worked out again, so the old selection is not
            // carried into the changed song layout.
            ClearSelection();
            UpdateZoomStuff();
        }
    }));
    // Another piano-roll track chosen in the sequencer is edited here while shown.
    subscriptions.emplace_back(ChannelChanged,
                               app->SelectedChannelChanged.Subscribe([this](ostra::Channel*, ostra::Track* t) {
                                   PianoRollTrack* chosen = t ? t->AsPianoRoll() : nullptr;
                                   // A track of another type gives null and is ignored, as is the
                                   // track already bound. A hidden editor keeps its track instead
                                   // of following the sequencer.
                                   if (chosen && chosen != track && VisibleAndInWindow())
                                       StartEditTrack(chosen, -1, 0);
                               }));
    // A new object can be a channel to list as a ghost or can bring parameters, hence both
    // updates.
    subscriptions.emplace_back(Created, app->ObjectCreated.Subscribe([this](OstraStudio::ModelObject) {
        UpdateGhostNoteChannelList();
        UpdateNoteParameterList();
    }));
    subscriptions.emplace_back(InstrumentChanged, app->InstrumentChannelChanged.Subscribe(
                                                      [this](InstrumentChannel*) { UpdateNoteParameterList(); }));
    subscriptions.emplace_back(ParameterChanged,
                               app->ParameterControlChanged.Subscribe(
                                   [this](IParameterController*, const ParameterInfo*, ostra::Channel*) {
                                       UpdateNoteParameterList();
                                   }));
    UpdateEditContext();
}

void PianoRoll::OnRemovingFromWindow()
{
    // Tokens belong to the controller that gave them.
    if (OstraStudio* app = OstraStudio::StaticInstance; app && app == subscribedApp)
        for (auto [kind, token] : subscriptions) {
            // Each event has its own Unsubscribe, so the kind decides where the token goes. The
            // final branch handles the one kind not named above it, ChannelChanged.
            if (kind == Deleted)
                app->ObjectDeleted.Unsubscribe(token);
            else if (kind == InstancesChanged)
                app->PatternInstancesIndicesChanged.Unsubscribe(token);
            else if (kind == SongChanged)
                app->SongParametersChanged.Unsubscribe(token);
            else if (kind == Created)
                app->ObjectCreated.Unsubscribe(token);
            else if (kind == InstrumentChanged)
                app->InstrumentChannelChanged.Unsubscribe(token);
            else if (kind == ParameterChanged)
                app->ParameterControlChanged.Unsubscribe(token);
            else
                app->SelectedChannelChanged.Unsubscribe(token);
        }
    // Emptied even if the application has changed and nothing was unsubscribed; otherwise
    // OnAddedToWindow would take the editor for subscribed and connect nothing.
    subscriptions.clear();
    subscribedApp = nullptr;
    // The base class is told last here and first in OnAddedToWindow, so the subscriptions exist
    // only inside the base class's own window time.
    PianoRollPane::OnRemovingFromWindow();
}

} // namespace ostra
