/*
 * Creates, deletes and reorders channels and tracks, each as one undoable step. A command checks
 * its objects, begins a transaction on the smallest scope that holds the change, and edits the
 * model under the player write lock. With the lock released it updates selection or controls and
 * closes the transaction. A new instrument channel first goes through a picker, whose confirmation
 * leads to CreateChannelWithInstrument.
 */
#include <memory>

#include "app/OstraStudio.h"
#include "app/picker/GeneratorEffectDialog.h"
#include "app/picker/GeneratorEffectMode.h"
#include "editors/sequencer/Sequencer.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra {

namespace {

// The localized short name of a generator kind, or its hash's absence.
std::string GeneratorShortName(HashName kind, bool shortName)
{
    // A lookup that throws yields an empty name, so an unknown kind does not break off the command
    // that asked for it.
    try {
        return GeneratorType::GetLocalizedNameForName(kind.hash, shortName).Value();
    } catch (const std::exception&) {
        return {};
    }
}

// Null for a missing channel or one without tracks. The channel keeps ownership of the track.
Track* FirstTrack(const Channel* channel)
{
    return channel && !channel->Tracks().empty() ? channel->Tracks().front().get() : nullptr;
}

} // namespace

// Without a parent window the returned picker is empty, which CreateChannel tests before calling
// it.
InstrumentPicker Sequencer::DialogInstrumentPicker()
{
    ControlWindow* window = ParentWindow();
    if (!window)
        return {};
    return [window](Project& project, bool withExisting, std::function<void(InstrumentPickResult)> done) {
        const GeneratorEffectMode mode =
            withExisting ? GeneratorEffectMode::NewChannelWithExistingInstruments : GeneratorEffectMode::NewChannel;
        auto* dialog = GeneratorEffectDialog::Create(*window, mode, &project, nullptr);
        // Runs after this call has returned, hence the callback is moved into the lambda. Only OK
        // calls done; with any other result nothing is created, as no transaction has begun.
        dialog->ShowDialogAsync([dialog, done = std::move(done)](DialogResult result) {
            if (result == DialogResult::OK)
                done(InstrumentPickResult{dialog->SelectedExistingInstrument(), dialog->SelectedTypeName()});
        });
    };
}

// Creates kinds other than Instrument at once. An instrument channel needs its instrument chosen
// first, so this returns while the choice may still be open.
void Sequencer::CreateChannel(HashName kind)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (!app || !project || !song)
        return;
    if (kind == ChannelType::Instrument) {
        // A picker that has been set takes precedence over the dialog.
        InstrumentPicker picker = Picker() ? Picker() : DialogInstrumentPicker();
        if (!picker)
            return;
        // The dialog runs with no lock held and no step open; the step
        // begins only once the user confirmed.
        picker(*project, !project->Instruments().empty(),
               [this](InstrumentPickResult pick) { CreateChannelWithInstrument(pick); });
        return;
    }
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Song, song->Id(), TransactionFlags::RecreateAllPlayers);
    Channel* channel = nullptr;
    {
        // The block limits the lock to the model edit; selection and the end of the transaction
        // follow without it.
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        channel = song->CreateChannel(kind, song->GenerateUniqueChannelName(ChannelType::GetLocalizedNameForName(kind)));
    }
    SetSelectedChannel(channel, FirstTrack(channel));
    undo.EndTransaction(false);
    RecreateControls(channel);
}

void Sequencer::CreateChannelWithInstrument(const InstrumentPickResult& pick)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    // Checked again because this can run long after CreateChannel, and the song may have gone
    // while the dialog was open.
    if (!app || !project || !IsValidSong(song))
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    Instrument* instrument = pick.existingInstrument;
    std::string baseName;
    Channel* channel = nullptr;
    if (instrument) {
        // The instrument already exists, so only the song changes and its scope is enough.
        undo.BeginTransaction(TransactionScope::Song, song->Id(), TransactionFlags::RecreateAllPlayers);
        const auto& generators = instrument->Generators();
        // The channel is named after the instrument's first generator, or after the instrument
        // itself if it has none.
        baseName = generators.empty() ? instrument->Name() : GeneratorShortName(generators.front()->TypeName(), true);
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        channel = song->CreateChannel(ChannelType::Instrument, song->GenerateUniqueChannelName(baseName), instrument);
    } else {
        // A new instrument belongs to the project and not to the song, so undo has to cover the
        // whole project.
        undo.BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        instrument = project->CreateInstrument(
            project->GenerateUniqueInstrumentName(GeneratorShortName(pick.generatorKind, false)));
        instrument->CreateGenerator(pick.generatorKind.hash);
        // The channel takes the short form of the generator name, while the instrument above took
        // the long one.
        baseName = GeneratorShortName(pick.generatorKind, true);
        channel = song->CreateChannel(ChannelType::Instrument, song->GenerateUniqueChannelName(baseName), instrument);
    }
    Track* first = FirstTrack(channel);
    SetSelectedChannel(channel, first);
    undo.EndTransaction(false);
    // Falls back to the channel when it has no track. The cast gives both branches a common
    // pointer type.
    RecreateControls(first ? static_cast<const void*>(first) : channel);
}

// Returns the new track, or null if the app, project or channel is missing. The channel scope
// suffices, as the track is added inside it.
Track* Sequencer::CreatePianoRollTrack(InstrumentChannel* channel)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (!app || !project || !channel)
        return nullptr;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Channel, channel->Id(), TransactionFlags::RecreateSongPlayer);
    Track* track = nullptr;
    {
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        track = channel->CreatePianoRollTrack();
    }
    undo.EndTransaction(false);
    RecreateControls(track);
    return track;
}

// Detaches the track from its channel instead of destroying it on the spot; a null track or one
// without a channel is ignored.
void Sequencer::DeleteTrack(Track* track)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    Channel* channel = track ? track->GetChannel() : nullptr;
    if (!app || !project || !channel)
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Channel, channel->Id(), TransactionFlags::RecreateSongPlayer);
    // Kept alive until every listener has heard of the deletion and the
    // step has taken its after-snapshot.
    std::unique_ptr<Track> detached;
    {
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        detached = channel->DetachTrack(track);
    }
    // The selection changes before ObjectDeleted is raised, while the detached track still exists.
    SelectFirstInstrumentChannel();
    app->ObjectDeleted.Raise(detached.get());
    undo.EndTransaction(false);
}

void Sequencer::DeleteChannel(Channel* channel)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    // The master channel cannot be deleted.
    if (!app || !project || !song || !channel || channel->TypeName() == ChannelType::Master)
        return;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Song, song->Id(), TransactionFlags::RecreateAllPlayers);
    // Owns the channel until the method returns, so it outlives both the ObjectDeleted listeners
    // and the end of the transaction.
    std::unique_ptr<Channel> detached;
    {
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        detached = song->DetachChannel(channel);
    }
    SelectFirstInstrumentChannel();
    app->ObjectDeleted.Raise(detached.get());
    undo.EndTransaction(false);
}

// Returns whether the channel changed place.
bool Sequencer::ReorderChannel(Channel* channel, int32_t target)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    if (!app || !project || !song || !channel)
        return false;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Song, song->Id(), TransactionFlags::RecreateAllPlayers);
    bool moved = false;
    {
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        moved = song->ReorderChannel(channel->IndexInSong(), target);
    }
    // If nothing moved, the transaction is aborted and leaves no undo step.
    undo.AbortOrEndTransaction(moved);
    RecreateControls(nullptr);
    return moved;
}

// Moves a track only within its own channel, which is why the channel is scope enough. The result
// and the handling of an unchanged order match ReorderChannel.
bool Sequencer::ReorderTrack(Track* track, int32_t target)
{
    OstraStudio* app = App();
    ostra::Project* project = GetProject();
    Channel* channel = track ? track->GetChannel() : nullptr;
    if (!app || !project || !channel)
        return false;
    UndoRedoManager& undo = *app->UndoRedoManager();
    undo.BeginTransaction(TransactionScope::Channel, channel->Id(), TransactionFlags::RecreateAllPlayers);
    bool moved = false;
    {
        ScopedPlayerWriteLock lock = project->GetScopedPlayerWriteLock();
        moved = channel->ReorderTrack(track->IndexInChannel(), target);
    }
    undo.AbortOrEndTransaction(moved);
    RecreateControls(nullptr);
    return moved;
}

} // namespace ostra
