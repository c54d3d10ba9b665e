// The application's events reach the editor only while it is in the window.
#include "app/OstraStudio.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// Application events keep the editor in line with the song: they clear a selection whose indices
// have gone stale, follow the chosen track, refresh the label or close the pane when the track is
// gone. Each subscription is stored as one of these kinds with its token, and Unsubscribe uses the
// kind to find the event that the token belongs to. Subscribing happens on entering the window and
// unsubscribing on leaving it, so a new event needs a kind, a subscription and a case.
enum EventKind {
    InstancesChanged,
    ChannelChanged,
    ControlChanged,
    InstrumentChanged,
    Deleted,
    Renamed,
    SongChanged,
    SongParameters
};

} // namespace

void AutomationEditor::OnAddedToWindow()
{
    AutomationEditorPane::OnAddedToWindow();
    OstraStudio* app = OstraStudio::StaticInstance;
    // A list that is not empty means the events are already subscribed; a second round would run
    // every handler twice.
    if (!app || !subscriptions.empty())
        return;
    subscribedApp = app;
    // Vertex keys contain instance indices, so after these change the selected keys could point at
    // other vertices.
    subscriptions.emplace_back(InstancesChanged, app->PatternInstancesIndicesChanged.Subscribe([this](ostra::Track* t) {
        if (t && t == static_cast<ostra::Track*>(track))
            ClearSelection();
    }));
    // Another automation track chosen in the sequencer is edited here while shown.
    subscriptions.emplace_back(ChannelChanged,
                               app->SelectedChannelChanged.Subscribe([this](ostra::Channel*, ostra::Track* t) {
                                   // A track of another kind gives null here and leaves the
                                   // current one in the editor.
                                   AutomationTrack* chosen = t ? t->AsAutomation() : nullptr;
                                   if (chosen && VisibleAndInWindow())
                                       StartEditTrack(chosen, -1);
                               }));
    subscriptions.emplace_back(ControlChanged, app->ParameterControlChanged.Subscribe(
                                                   [this](IParameterController*, const ParameterInfo*, Channel*) {
                                                       CloseEditorIfInvalidTrack();
                                                   }));
    subscriptions.emplace_back(InstrumentChanged, app->InstrumentChannelChanged.Subscribe(
                                                      [this](InstrumentChannel*) { CloseEditorIfInvalidTrack(); }));
    subscriptions.emplace_back(Deleted, app->ObjectDeleted.Subscribe(
                                            [this](OstraStudio::ModelObject) { CloseEditorIfInvalidTrack(); }));
    subscriptions.emplace_back(Renamed, app->ObjectRenamed.Subscribe(
                                            [this](OstraStudio::ModelObject) { UpdateEditContext(); }));
    subscriptions.emplace_back(SongChanged, app->SelectedSongChanged.Subscribe([this](ostra::Song* s) {
        // Only while shown: closing the pane would close whichever editor it holds.
        if (track && VisibleAndInWindow() && (!IsValidTrack() || Song() != s))
            ClosePane();
    }));
    // The track's validity is checked before its song is compared. The selection goes first, then
    // the zoom values are worked out again for the changed song.
    subscriptions.emplace_back(SongParameters, app->SongParametersChanged.Subscribe([this](ostra::Song* s) {
        if (track && IsValidTrack() && s == Song()) {
            ClearSelection();
            UpdateZoomStuff();
        }
    }));
    // Renames that happened while the editor was out of the window sent it no event, so the label
    // is refreshed here.
    UpdateEditContext();
}

void AutomationEditor::Unsubscribe()
{
    // Tokens belong to the controller that gave them.
    OstraStudio* app = OstraStudio::StaticInstance;
    // If the application is gone or has been replaced, the tokens mean nothing to the present one
    // and are simply forgotten.
    if (app && app == subscribedApp)
        for (auto [kind, token] : subscriptions)
            switch (kind) {
            case InstancesChanged: app->PatternInstancesIndicesChanged.Unsubscribe(token); break;
            case ChannelChanged: app->SelectedChannelChanged.Unsubscribe(token); break;
            case ControlChanged: app->ParameterControlChanged.Unsubscribe(token); break;
            case InstrumentChanged: app->InstrumentChannelChanged.Unsubscribe(token); break;
            case Deleted: app->ObjectDeleted.Unsubscribe(token); break;
            case Renamed: app->ObjectRenamed.Unsubscribe(token); break;
            case SongChanged: app->SelectedSongChanged.Unsubscribe(token); break;
            // SongParameters is the one kind without a case of its own and ends up here; a new
            // kind without a case would wrongly do so too.
            default: app->SongParametersChanged.Unsubscribe(token); break;
            }
    // The empty list is also what lets OnAddedToWindow subscribe again.
    subscriptions.clear();
    subscribedApp = nullptr;
}

void AutomationEditor::OnRemovingFromWindow()
{
    // The handlers capture this editor, so they are detached before the base class takes it out of
    // the window.
    Unsubscribe();
    AutomationEditorPane::OnRemovingFromWindow();
}

} // namespace ostra
