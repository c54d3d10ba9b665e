/*
 * Keeps the sequencer in step with the application by listening to its events while the control is
 * in a window. Each subscription leaves behind a closure that ends it, and these are run or
 * dropped together. The handlers discard a cached pattern drawing, switch to another song, or
 * rebuild the rows and then put the selection right.
 */
#include "app/OstraStudio.h"
#include "editors/sequencer/Sequencer.h"
#include "editors/sequencer/SequencerTrackList.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/IParameterController.h"
#include "model/project/Project.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/Pattern.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// Returns the closure that ends the subscription. It holds the event by reference, so it may only
// be run while the event's owner still exists.
template <typename... Args, typename F>
std::function<void()> Listen(Event<Args...>& event, F handler)
{
    const int token = event.Subscribe(std::move(handler));
    return [&event, token] { event.Unsubscribe(token); };
}

} // namespace

void Sequencer::OnAddedToWindow()
{
    SequencerPane::OnAddedToWindow();
    SubscribeApp();
    UpdateEditContext();
}

void Sequencer::OnRemovingFromWindow()
{
    // Mirrors the order of adding: the handlers are detached before the base class takes the
    // control out of its window.
    UnsubscribeApp();
    SequencerPane::OnRemovingFromWindow();
}

void Sequencer::SubscribeApp()
{
    OstraStudio* app = App();
    // Repeated calls for the same application change nothing, so handlers are not registered
    // twice. For a different one, the old subscriptions end first.
    if (!app || subscribedApp == app)
        return;
    UnsubscribeApp();
    subscribedApp = app;
    unsubscribers.push_back(Listen(app->PatternChanged, [this](Pattern* pattern) { App_PatternChanged(pattern); }));
    unsubscribers.push_back(Listen(app->ParameterControlChanged,
                                   [this](IParameterController* controller, const ParameterInfo* parameter,
                                          Channel* channel) {
                                       if (controller && parameter && channel)
                                           App_ParameterControlChanged(channel);
                                   }));
    unsubscribers.push_back(Listen(app->ObjectDeleted, [this](const void* object) { App_ObjectDeleted(object); }));
    unsubscribers.push_back(Listen(app->ObjectRenamed, [this](const void*) { UpdateEditContext(); }));
    unsubscribers.push_back(Listen(app->SelectedSongChanged, [this](ostra::Song* s) { App_SelectedSongChanged(s); }));
    unsubscribers.push_back(
        Listen(app->SongParametersChanged, [this](ostra::Song* s) { App_SongParametersChanged(s); }));
    unsubscribers.push_back(Listen(app->AccentColorChanged, [this](IParameterController*) { App_StructureChanged(); }));
    unsubscribers.push_back(Listen(app->InstrumentChannelChanged, [this](InstrumentChannel*) {
        App_StructureChanged();
        SanitizeSelection();
    }));
}

void Sequencer::UnsubscribeApp()
{
    // The application may already be gone when the window closes after it.
    if (subscribedApp && OstraStudio::StaticInstance == subscribedApp)
        for (auto& unsubscribe : unsubscribers)
            unsubscribe();
    // The closures are dropped even when they could not be run, since they refer to events of an
    // application that is gone.
    unsubscribers.clear();
    subscribedApp = nullptr;
}

void Sequencer::App_PatternChanged(Pattern* pattern)
{
    // Piano roll and automation patterns have separate caches, both keyed by pattern id. Only the
    // changed pattern's entry goes; the others can be reused in the repaint.
    if (pattern && pattern->AsPianoRoll())
        patternBitmapCache->Remove(pattern->Id());
    else if (pattern && pattern->AsAutomation())
        patternGeometryCache->Remove(pattern->Id());
    MarkDirty();
}

void Sequencer::App_ParameterControlChanged(Channel* channel)
{
    RecreateControls(channel);
    SanitizeSelection();
    ConditionalReleaseTimeCache();
}

void Sequencer::App_ObjectDeleted(const void* object)
{
    ostra::Project* project = GetProject();
    // The pointer is only compared, never followed. When the edited song itself was deleted,
    // editing moves to the project's first song, or to none if the project has no songs left.
    if (object == song) {
        StartEditSong(project && !project->Songs().empty() ? project->Songs().front().get() : nullptr);
    } else {
        RebuildAfterStructureChange();
    }
    // These checks follow the rebuild because it renews the row map through which tracks are
    // looked up by id.
    EnsureSelectedChannelValid();
    SanitizeSelection();
    ConditionalReleaseTimeCache();
}

void Sequencer::App_SelectedSongChanged(ostra::Song* selected)
{
    if (selected != song)
        StartEditSong(selected);
}

void Sequencer::App_SongParametersChanged(ostra::Song* changed)
{
    if (changed != song)
        return;
    SanitizeSelection();
    UpdateZoomStuff();
}

void Sequencer::App_StructureChanged() { RebuildAfterStructureChange(); }

void Sequencer::RebuildAfterStructureChange() { RecreateControls(nullptr); }

void Sequencer::ConditionalReleaseTimeCache()
{
    if (!song)
        return;
    const MasterChannel* master = song->GetMasterChannel();
    // The cache is kept only while the master channel has a tempo track.
    if (!master || !master->BpmTrack())
        song->ReleaseTimeCache();
}

} // namespace ostra
