/*
 * Turns menu picks, dialog answers and row drags of the explorer into edits of the open project.
 * An edit opens a transaction, takes the player write lock, changes the model, releases the lock,
 * ends or aborts the transaction and has the host rebuild its rows. The Ask methods and LoadSample
 * only open a dialog and pass its answer on to an add or import command, while the menu builders
 * wrap the commands in callbacks. A transaction's scopes are fixed when it begins, so they have to
 * cover whatever the edit will touch. Every path out of a locked section, including the catch
 * blocks, must unlock before it closes the transaction.
 */
#include "app/explorer/ProjectExplorerCommands.h"

#include <algorithm>
#include <stdexcept>

#include "app/OstraStudio.h"
#include "app/explorer/ExplorerCommandHost.h"
#include "app/picker/GeneratorEffectDialog.h"
#include "controls/window/ToastFlags.h"
#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Clipboard.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/samples/Sample.h"
#include "model/song/Channel.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "platform/PlatformFile.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/settings/Settings.h"

namespace ostra {

// Pairs the keys of the ProjectExplorer texts with the static strings that the menus, toasts and
// the import dialog read. A new string needs an entry here besides its declaration.
const LocalizedTexts ProjectExplorerCommands::Texts(
    "ProjectExplorer", {
                           {"DeleteSongContext", &DeleteSongContext},
                           {"DeleteInstrumentContext", &DeleteInstrumentContext},
                           {"DeleteSampleContext", &DeleteSampleContext},
                           {"DeleteGeneratorContext", &DeleteGeneratorContext},
                           {"DeleteEffectContext", &DeleteEffectContext},
                           {"DuplicateInstrumentContext", &DuplicateInstrumentContext},
                           {"DeleteUnusedInstrumentsContext", &DeleteUnusedInstrumentsContext},
                           {"CopyGeneratorParametersContext", &CopyGeneratorParametersContext},
                           {"PasteGeneratorParametersContext", &PasteGeneratorParametersContext},
                           {"CopyEffectParametersContext", &CopyEffectParametersContext},
                           {"PasteEffectParametersContext", &PasteEffectParametersContext},
                           {"GeneratorParamsCopiedToast", &GeneratorParamsCopiedToast},
                           {"EffectParamsCopiedToast", &EffectParamsCopiedToast},
                           {"LongSampleWarningToast", &LongSampleWarningToast},
                           {"SelectSamplesToImportTitle", &SelectSamplesToImportTitle},
                       });

namespace {

// Finds a row's object by its address. The pointer arrives untyped and is not dereferenced, so an
// object that belongs to another list simply gives -1; a match on the last of three entries gives
// 2.
template <typename T>
int IndexOf(const std::vector<std::unique_ptr<T>>& list, const void* object)
{
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].get() == object)
            return int(i);
    return -1;
}

// Instrument channels of every song that play the instrument.
TransactionScopeList InstrumentAndItsChannels(const Project& project, const Instrument& instrument)
{
    // The instrument's own scope comes first, then one for each channel found: an instrument
    // played by two channels gives three scopes. Channels that are not instrument channels fail
    // the cast below and are left out.
    TransactionScopeList scopes{{TransactionScope::Instrument, instrument.Id()}};
    for (const auto& song : project.Songs())
        for (const auto& channel : song->Channels())
            if (const auto* played = dynamic_cast<const InstrumentChannel*>(channel.get());
                played && played->GetInstrument() == &instrument)
                scopes.emplace_back(TransactionScope::Channel, channel->Id());
    return scopes;
}

} // namespace

// Dereferences without a check, so the commands may only run while a project is open. The project
// is fetched at each call, which lets a dialog callback work on the one that is current when it
// runs.
Project& ProjectExplorerCommands::CurrentProject() const { return *app.Project(); }
UndoRedoManager& ProjectExplorerCommands::Undo() const { return *app.UndoRedoManager(); }

// Listeners get the bare address, so the object must still be allocated here. The delete commands
// therefore hold the removed object in a local unique_ptr across this call. The flag is up only
// while Raise runs, so a listener that reacted later would no longer see it.
void ProjectExplorerCommands::FireObjectDeleted(const void* object)
{
    host.SetDeletingFromProjectExplorer(true);
    app.ObjectDeleted.Raise(object);
    host.SetDeletingFromProjectExplorer(false);
}

// Closes only the transaction. The player lock must already be released, which each catch block
// does just before calling this, with the text of the exception as the reason.
void ProjectExplorerCommands::AbortWithToast(const std::string& reason)
{
    Undo().AbortTransaction();
    app.DisplayNotification(reason, ToastNone);
}

// The simplest form of the sequence that the other edits follow: the lock nests inside the
// transaction, and the new object is announced while the lock is held. The project scope names no
// single object, so its id is passed as -1.
void ProjectExplorerCommands::AddSong()
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    Song* song = project.CreateSong();
    app.ObjectCreated.Raise(song);
    project.UnlockPlayerWrite();
    Undo().EndTransaction(false);
    host.RecreateControls(true, song);
}

void ProjectExplorerCommands::DeleteSong(Song* song)
{
    Project& project = CurrentProject();
    // A project always keeps one song for the sequencer to edit.
    if (project.Songs().size() < 2)
        return;
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    // Ownership moves from the project to this local, which lives until the method returns. That
    // keeps the raw song pointer valid for the announcement on the next line.
    const std::unique_ptr<Song> removed = project.DeleteSong(song);
    FireObjectDeleted(song);
    project.UnlockPlayerWrite();
    Undo().EndTransaction(false);
    host.RecreateControls(true, nullptr);
}

// Creates an instrument that holds one generator of the given kind from the start. Its name is the
// localized name of the kind, made unique within the project.
void ProjectExplorerCommands::AddInstrument(int32_t kind)
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    try {
        // Checked before CreateInstrument, so a refused kind cannot leave an instrument without a
        // generator behind. The transaction and the lock are already open at this point, and the
        // catch undoes them in reverse order.
        GeneratorType::RequireAvailable(kind);
    } catch (const std::exception& error) {
        project.UnlockPlayerWrite();
        AbortWithToast(error.what());
        return;
    }
    const std::string name = project.GenerateUniqueInstrumentName(GeneratorType::GetLocalizedNameForName(kind, false));
    Instrument* instrument = project.CreateInstrument(name);
    instrument->CreateGenerator(kind);
    // Raised while the lock is still held, so the version changes together with the instrument's
    // content.
    instrument->IncrementPlayerVersion();
    project.UnlockPlayerWrite();
    Undo().EndTransaction(false);
    host.RecreateControls(true, instrument);
}

// The project does the copying. The copy, not the source instrument, is what the host receives
// with the rebuild.
void ProjectExplorerCommands::DuplicateInstrument(Instrument* instrument)
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    Instrument* copy = project.DuplicateInstrument(*instrument);
    project.UnlockPlayerWrite();
    host.RecreateControls(true, copy);
    Undo().EndTransaction(false);
}

void ProjectExplorerCommands::DeleteInstrument(Instrument* instrument)
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    // Held until the method returns, which here spans the rebuild and the end of the transaction
    // as well as the announcement.
    const std::unique_ptr<Instrument> removed = project.DeleteInstrument(instrument);
    FireObjectDeleted(instrument);
    project.UnlockPlayerWrite();
    host.RecreateControls(true, nullptr);
    Undo().EndTransaction(false);
}

void ProjectExplorerCommands::DeleteUnusedInstruments()
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    // Takes over the instruments that the project drops, so all of them are still allocated while
    // they are announced one by one. If none was unused, the loop has nothing to announce.
    std::vector<std::unique_ptr<Instrument>> removed;
    project.DeleteUnusedInstruments(&removed);
    for (const auto& instrument : removed)
        FireObjectDeleted(instrument.get());
    project.UnlockPlayerWrite();
    host.RecreateControls(true, nullptr);
    Undo().EndTransaction(false);
}

// Follows DeleteSong but without a minimum count, so the last sample of a project can be deleted
// too.
void ProjectExplorerCommands::DeleteSample(Sample* sample)
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    const std::unique_ptr<Sample> removed = project.DeleteSample(sample);
    FireObjectDeleted(sample);
    project.UnlockPlayerWrite();
    Undo().EndTransaction(false);
    host.RecreateControls(true, nullptr);
}

// All files share one transaction, so a single undo takes back the whole import. An empty span
// returns before the transaction is opened and leaves the rows alone.
void ProjectExplorerCommands::ImportSamples(std::span<PlatformFile* const> files)
{
    if (files.empty())
        return;
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Project, -1, TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    bool anyWarning = false;
    bool anyImported = false;
    Sample* last = nullptr;
    // A null entry, or a file that yields no sample, is passed over and the loop goes on. If the
    // second of three files fails, two samples are announced, anyImported is true and the step is
    // kept.
    for (PlatformFile* file : files) {
        bool changed = false;
        last = file ? Sample::CreateFromFile(project, *file, changed) : nullptr;
        if (last) {
            app.ObjectCreated.Raise(last);
            anyImported = true;
        }
        // Gathered over all files, so several files that set the flag still lead to one warning
        // after the loop.
        anyWarning |= changed;
    }
    project.UnlockPlayerWrite();
    host.RecreateControls(true, last);
    // An import in which every file failed changed nothing.
    if (anyImported)
        Undo().EndTransaction(false);
    else
        Undo().AbortTransaction();
    if (anyWarning)
        app.DisplayNotification(LongSampleWarningToast, ToastLongDuration);
}

void ProjectExplorerCommands::AddInstrumentGenerator(Instrument* instrument, int32_t kind)
{
    // Tested before anything is opened: an instrument that is already full stays untouched, and no
    // toast is shown.
    if (int32_t(instrument->Generators().size()) >= Instrument::MaxGenerators)
        return;
    Project& project = CurrentProject();
    // The channels that play the instrument, in whichever song, are part of the transaction as
    // well, so the step covers more than the instrument that gains the generator.
    Undo().BeginTransaction(InstrumentAndItsChannels(project, *instrument), TransactionFlags::None);
    project.LockPlayerWrite();
    Generator* generator = nullptr;
    try {
        generator = instrument->CreateGenerator(kind);
    } catch (const std::exception& error) {
        project.UnlockPlayerWrite();
        AbortWithToast(error.what());
        return;
    }
    app.ObjectCreated.Raise(generator);
    // The version bump is handed to the unlock call rather than made as a step of its own. The
    // other edits of an instrument's generators do the same, and a new one should too.
    project.UnlockPlayerWrite([instrument] { instrument->IncrementPlayerVersion(); });
    Undo().EndTransaction(false);
    // Set before the rebuild, so the expanded state is already known when the host recreates its
    // rows.
    host.SetExpanded(generator->Id(), true);
    host.RecreateControls(true, generator);
}

void ProjectExplorerCommands::DeleteInstrumentGenerator(Generator* generator)
{
    Project& project = CurrentProject();
    // Read first, because the generator is about to be taken out of the instrument and both the
    // scopes and the unlock callback still need the owner.
    Instrument* instrument = generator->Instrument();
    TransactionScopeList scopes{{TransactionScope::Instrument, instrument->Id()}};
    // Looks through every song for channels that control a parameter of this generator. This has
    // to be settled before BeginTransaction, since the channels become part of its scopes.
    for (const auto& song : project.Songs())
        for (const auto& channel : song->Channels())
            if (channel->ControlsParameterController(*generator))
                scopes.emplace_back(TransactionScope::Channel, channel->Id());
    // The instrument always fills the first scope, so only a size above 1 means that a channel was
    // listed. Two controlling channels give a size of 3 and all players are recreated; with none
    // the size is 1 and the flags stay None.
    const bool channelsListed = scopes.size() > 1;
    Undo().BeginTransaction(scopes, channelsListed ? TransactionFlags::RecreateAllPlayers : TransactionFlags::None);
    project.LockPlayerWrite();
    const std::unique_ptr<Generator> removed = instrument->DeleteGenerator(generator);
    FireObjectDeleted(generator);
    project.UnlockPlayerWrite([instrument] { instrument->IncrementPlayerVersion(); });
    host.RecreateControls(true, nullptr);
    Undo().EndTransaction(false);
}

// Copying changes nothing in the project, so it takes neither a transaction nor the lock. The same
// holds for CopyEffectParameters.
void ProjectExplorerCommands::CopyGeneratorParameters(Generator* generator)
{
    Clipboard::SaveGeneratorParams(*generator);
    app.DisplayNotification(GeneratorParamsCopiedToast, ToastNone);
}

// The result of the load is only acted on at the end: the unlock, the version bump and the change
// event happen either way. The rebuild comes after the transaction is closed, so after an abort
// the rows are built from the state the abort left.
void ProjectExplorerCommands::PasteGeneratorParameters(Generator* generator)
{
    Project& project = CurrentProject();
    Instrument* instrument = generator->Instrument();
    Undo().BeginTransaction(TransactionScope::Instrument, instrument->Id(), TransactionFlags::None);
    project.LockPlayerWrite();
    const bool ok = Clipboard::LoadGeneratorParams(*generator);
    project.UnlockPlayerWrite([instrument] { instrument->IncrementPlayerVersion(); });
    app.ParameterControlChanged.Raise(generator, nullptr, nullptr);
    if (ok)
        Undo().EndTransaction(false);
    else
        Undo().AbortTransaction();
    host.RecreateControls(true, nullptr);
}

// Creation can fail in two ways. An exception aborts the step and shows its text, while a null
// effect aborts it without a word.
void ProjectExplorerCommands::AddEffect(Channel* channel, int32_t kind)
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Channel, channel->Id(), TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    Effect* effect = nullptr;
    try {
        // The picker delivers the kind as a hash, and the channel wants the name, so it is turned
        // back into one first. This happens inside the try, so a failure there is reported like
        // one of the creation itself.
        effect = channel->CreateEffect(HashName::GetFromHash(kind));
    } catch (const std::exception& error) {
        project.UnlockPlayerWrite();
        AbortWithToast(error.what());
        return;
    }
    // Unlocking comes before the null test, so the silent abort below needs no unlock of its own.
    project.UnlockPlayerWrite([channel] { channel->IncrementEffectChainPlayerVersion(); });
    if (!effect) {
        Undo().AbortTransaction();
        return;
    }
    Undo().EndTransaction(false);
    host.SetExpanded(effect->Id(), true);
    host.RecreateControls(true, effect);
}

void ProjectExplorerCommands::DeleteChannelEffect(Effect* effect)
{
    Project& project = CurrentProject();
    // Taken from the effect before it is removed, because the rest of the method works on the
    // channel.
    Channel* channel = effect->Channel();
    Undo().BeginTransaction(TransactionScope::Channel, channel->Id(), TransactionFlags::RecreateAllPlayers);
    project.LockPlayerWrite();
    const std::unique_ptr<Effect> removed = channel->DeleteEffect(effect);
    FireObjectDeleted(effect);
    project.UnlockPlayerWrite([channel] { channel->IncrementEffectChainPlayerVersion(); });
    host.RecreateControls(true, nullptr);
    Undo().EndTransaction(false);
}

void ProjectExplorerCommands::CopyEffectParameters(Effect* effect)
{
    Clipboard::SaveEffectParams(*effect);
    app.DisplayNotification(EffectParamsCopiedToast, ToastNone);
}

// The scope is limited to the effects of the owning channel. Unlike the generator version of this
// command, the version is raised directly under the lock, and this also happens when the load
// fails.
void ProjectExplorerCommands::PasteEffectParameters(Effect* effect)
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::ChannelEffects, effect->Channel()->Id(), TransactionFlags::None);
    project.LockPlayerWrite();
    const bool ok = Clipboard::LoadEffectParams(*effect);
    effect->IncrementParametersPlayerVersion();
    project.UnlockPlayerWrite();
    if (ok)
        Undo().EndTransaction(false);
    else
        Undo().AbortTransaction();
    host.RecreateControls(true, nullptr);
}

// Does nothing when the host has no window to show the dialog on. The instrument is added in the
// callback, and no id is carried along because a new instrument has no target to find again.
void ProjectExplorerCommands::AskAddInstrument()
{
    ControlWindow* window = host.DialogWindow();
    if (!window)
        return;
    auto* dialog = GeneratorEffectDialog::Create(*window, GeneratorEffectMode::NewInstrument, app.Project(), nullptr);
    dialog->ShowDialogAsync([this, dialog](DialogResult result) {
        if (result == DialogResult::OK)
            AddInstrument(dialog->SelectedTypeName());
    });
}

void ProjectExplorerCommands::AskAddInstrumentGenerator(Instrument* instrument)
{
    ControlWindow* window = host.DialogWindow();
    if (!window)
        return;
    auto* dialog = GeneratorEffectDialog::Create(*window, GeneratorEffectMode::NewGenerator, app.Project(), nullptr);
    // Only the id goes into the callback; the instrument pointer itself is not used once the
    // picker is open.
    const int32_t id = instrument->Id();
    dialog->ShowDialogAsync([this, dialog, id](DialogResult result) {
        // Looked up again: the instrument may have gone while the picker was open.
        if (result == DialogResult::OK)
            if (Instrument* target = CurrentProject().FindInstrument(id))
                AddInstrumentGenerator(target, dialog->SelectedTypeName());
    });
}

// Works like AskAddInstrumentGenerator: the channel is found again by its id on OK, and if it no
// longer exists the callback ends without opening a transaction.
void ProjectExplorerCommands::AskAddEffect(Channel* channel)
{
    ControlWindow* window = host.DialogWindow();
    if (!window)
        return;
    auto* dialog = GeneratorEffectDialog::Create(*window, GeneratorEffectMode::NewEffect, app.Project(), nullptr);
    const int32_t id = channel->Id();
    dialog->ShowDialogAsync([this, dialog, id](DialogResult result) {
        if (result == DialogResult::OK)
            if (Channel* target = CurrentProject().FindChannel(id))
                AddEffect(target, dialog->SelectedTypeName());
    });
}

// The extensions and their descriptions are parallel lists, so a new format needs an entry at the
// same place in both. The import itself starts from the callback with whatever files the dialog
// passes.
void ProjectExplorerCommands::LoadSample()
{
    FileDialogs::AskOpenFileAsync(SelectSamplesToImportTitle, {"wav", "rom", "dmc"},
                                  {"WAV files", "Yamaha ADPCM-A", "NES DPCM samples"}, "All Supported Samples", true,
                                  false, Settings::LastSampleFolder,
                                  [this](std::span<PlatformFile* const> files) { ImportSamples(files); });
}

// Shared by the reorder callbacks whose move reports whether anything changed. The template can
// stay in this source file because its callers, with their lambdas, are all here.
template <typename Move>
void ProjectExplorerCommands::Reorder(const TransactionScopeList& scopes, uint32_t flags, Move move)
{
    Project& project = CurrentProject();
    Undo().BeginTransaction(scopes, TransactionFlags(flags));
    project.LockPlayerWrite();
    // Kept in a variable so that the lock is released on both outcomes before the step is ended or
    // aborted.
    const bool moved = move();
    project.UnlockPlayerWrite();
    if (moved)
        Undo().EndTransaction(false);
    else
        Undo().AbortTransaction();
    // Rebuilt even when nothing moved, so after the drag the rows follow the model's order in
    // either case.
    host.RecreateControls(true, nullptr);
}

void ProjectExplorerCommands::SongReorderCallback(const void* rowObject, int insertionPoint)
{
    Project& project = CurrentProject();
    // An object that is not in the song list ends the drag here, before a transaction is opened.
    // Otherwise the insertion point goes on unchanged, as this list needs no offset.
    const int index = IndexOf(project.Songs(), rowObject);
    if (index < 0)
        return;
    Reorder({{TransactionScope::Project, -1}}, 0, [&] { return project.ReorderSong(index, insertionPoint); });
}

void ProjectExplorerCommands::InstrumentReorderCallback(const void* rowObject, int insertionPoint)
{
    Project& project = CurrentProject();
    const int index = IndexOf(project.Instruments(), rowObject);
    if (index < 0)
        return;
    // The lambda captures locals by reference, which holds because Reorder calls it before it
    // returns.
    Reorder({{TransactionScope::Project, -1}}, 0, [&] { return project.ReorderInstrument(index, insertionPoint); });
}

void ProjectExplorerCommands::SampleReorderCallback(const void* rowObject, int insertionPoint)
{
    Project& project = CurrentProject();
    const int index = IndexOf(project.Samples(), rowObject);
    if (index < 0)
        return;
    Reorder({{TransactionScope::Project, -1}}, 0, [&] { return project.ReorderSample(index, insertionPoint); });
}

// The generator and effect lists start with the general-settings row, so
// their insertion points are one above the list positions.
void ProjectExplorerCommands::GeneratorReorderCallback(const void* rowObject, int insertionPoint)
{
    Instrument* instrument = nullptr;
    int index = -1;
    // The row gives only the generator, so its owner is found by searching every instrument. A
    // generator has one owner, so at most one instrument matches and the loop need not stop early.
    for (const auto& candidate : CurrentProject().Instruments())
        if (const int found = IndexOf(candidate->Generators(), rowObject); found >= 0) {
            instrument = candidate.get();
            index = found;
        }
    if (!instrument)
        return;
    // Takes off the leading settings row, so insertion point 3 becomes list position 2.
    const int target = insertionPoint - 1;
    Project& project = CurrentProject();
    Undo().BeginTransaction(TransactionScope::Instrument, instrument->Id(), TransactionFlags::None);
    project.LockPlayerWrite();
    // Dropping a row directly before or after itself leaves the order as it was. For the generator
    // at index 1, targets 1 and 2 are such drops (insertion points 2 and 3), while insertion point
    // 4 gives target 3 and a real move.
    const bool moved = target != index && target != index + 1;
    if (moved)
        instrument->ReorderGenerator(index, target);
    project.UnlockPlayerWrite([instrument] { instrument->IncrementPlayerVersion(); });
    if (moved)
        Undo().EndTransaction(false);
    else
        Undo().AbortTransaction();
    host.RecreateControls(true, nullptr);
}

void ProjectExplorerCommands::EffectReorderCallback(const void* rowObject, int insertionPoint)
{
    Channel* channel = nullptr;
    int index = -1;
    // Effects belong to channels and channels to songs, so the search for the owner runs through
    // both levels.
    for (const auto& song : CurrentProject().Songs())
        for (const auto& candidate : song->Channels())
            if (const int found = IndexOf(candidate->Effects(), rowObject); found >= 0) {
                channel = candidate.get();
                index = found;
            }
    if (!channel)
        return;
    // The insertion point loses the settings row in the lambda, and ReorderEffect decides whether
    // the drop counts as a move. Unlike the other lists, this one asks for all players to be
    // recreated.
    Reorder({{TransactionScope::Project, -1}}, uint32_t(TransactionFlags::RecreateAllPlayers),
            [&] { return channel->ReorderEffect(index, insertionPoint - 1); });
}

// Uses the same limit as DeleteSong, so a lone song gets an empty menu instead of an entry that
// would do nothing.
std::vector<ContextMenuOption> ProjectExplorerCommands::SongMenu(Song* song)
{
    if (CurrentProject().Songs().size() < 2)
        return {};
    return {ContextMenuOption("MenuDelete", DeleteSongContext, [this, song] { DeleteSong(song); })};
}

// The callbacks keep the raw pointer, so the options must not be used once the instrument is gone.
// This applies to the other menus as well.
std::vector<ContextMenuOption> ProjectExplorerCommands::InstrumentMenu(Instrument* instrument)
{
    return {
        ContextMenuOption("Duplicate", DuplicateInstrumentContext, [this, instrument] { DuplicateInstrument(instrument); }),
        ContextMenuOption("MenuDelete", DeleteInstrumentContext, [this, instrument] { DeleteInstrument(instrument); },
                          SeparatorBefore),
        ContextMenuOption("Broom", DeleteUnusedInstrumentsContext, [this] { DeleteUnusedInstruments(); }),
    };
}

std::vector<ContextMenuOption> ProjectExplorerCommands::SampleMenu(Sample* sample)
{
    return {ContextMenuOption("MenuDelete", DeleteSampleContext, [this, sample] { DeleteSample(sample); })};
}

std::vector<ContextMenuOption> ProjectExplorerCommands::GeneratorMenu(Generator* generator)
{
    std::vector<ContextMenuOption> options{
        ContextMenuOption("MenuDelete", DeleteGeneratorContext, [this, generator] { DeleteInstrumentGenerator(generator); }),
        ContextMenuOption("MenuCopy", CopyGeneratorParametersContext,
                          [this, generator] { CopyGeneratorParameters(generator); }, SeparatorBefore),
    };
    // Pasting is offered only if the clipboard holds parameters of this generator's own type. The
    // test is made when the menu is built, so a menu that is kept around does not follow later
    // copies.
    if (Clipboard::ContainsGeneratorParams(generator->TypeName()))
        options.emplace_back("MenuPaste", PasteGeneratorParametersContext,
                             [this, generator] { PasteGeneratorParameters(generator); });
    return options;
}

std::vector<ContextMenuOption> ProjectExplorerCommands::EffectMenu(Effect* effect)
{
    std::vector<ContextMenuOption> options{
        ContextMenuOption("MenuDelete", DeleteEffectContext, [this, effect] { DeleteChannelEffect(effect); }),
        ContextMenuOption("MenuCopy", CopyEffectParametersContext, [this, effect] { CopyEffectParameters(effect); },
                          SeparatorBefore),
    };
    // The same rule as for generators: the paste entry depends on the effect type and is appended
    // last.
    if (Clipboard::ContainsEffectParams(effect->TypeName()))
        options.emplace_back("MenuPaste", PasteEffectParametersContext,
                             [this, effect] { PasteEffectParameters(effect); });
    return options;
}

} // namespace ostra
