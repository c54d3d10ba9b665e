// The glue between the undo manager and the players, and the application's
// part of every undo snapshot (which editor is open, each editor's view).
#include "app/OstraStudio.h"
#include "app/root/OstraContainerBase.h"
#include "controls/Container.h"
#include "controls/window/ControlWindow.h"
#include "engine/players/InstrumentPlayer.h"
#include "engine/players/SongPlayer.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/Song.h"

namespace ostra {

// Maps the manager's five events to two methods: the start of an undo, redo or transaction goes to
// PreUndoRedo, and its end or abort to PostUndoRedo. The action tells them apart, with an abort
// having its own value.
void OstraStudio::InitializeUndoRedoManager()
{
    // The manager gets raw pointers to the project and to this object, and the handlers capture
    // this. It therefore has to be shut down before the project is replaced, as UnloadProject
    // does.
    undoRedoManager = std::make_unique<ostra::UndoRedoManager>(project.get(), this);
    ostra::UndoRedoManager& m = *undoRedoManager;
    m.PreUndoRedo.Subscribe(
        [this](const TransactionScopeList&, TransactionFlags f) { PreUndoRedo(f, UndoRedoAction::UndoRedo); });
    m.PostUndoRedo.Subscribe(
        [this](const TransactionScopeList&, TransactionFlags f) { PostUndoRedo(f, UndoRedoAction::UndoRedo); });
    m.TransactionBegan.Subscribe([this](const TransactionScopeList&, TransactionFlags f) {
        PreUndoRedo(f, UndoRedoAction::TransactionStartEnd);
    });
    m.TransactionEnded.Subscribe([this](const TransactionScopeList&, TransactionFlags f) {
        PostUndoRedo(f, UndoRedoAction::TransactionStartEnd);
    });
    m.TransactionAborted.Subscribe([this](const TransactionScopeList&, TransactionFlags f) {
        PostUndoRedo(f, UndoRedoAction::TransactionAborted);
    });
}

// The handlers go with the manager, which nothing else holds.
void OstraStudio::ShutdownUndoRedoManager()
{
    if (!undoRedoManager)
        return;
    // The recorded steps are cleared while the manager and its project still exist.
    undoRedoManager->Clear();
    undoRedoManager.reset();
}

namespace {

// The application's players as the glue sees them.
class ApplicationPlayers : public UndoGluePlayers {
public:
    // Made on the stack for a single PreUndoRedo or PostUndoRedo call. It holds just a reference,
    // so whatever must last from one call to the next is kept in OstraStudio.
    explicit ApplicationPlayers(OstraStudio& app) : app(app) {}

    int32_t SongPositionTick() const override { return app.SongPlayer() ? app.SongPlayerDisplayPositionTick() : 0; }
    // -1 stands for no song, and also for no root container, where there is no sequencer to ask.
    int32_t EditedSongId() const override
    {
        Song* song = app.Root() ? app.Sequencer().Song() : nullptr;
        return song ? song->Id() : -1;
    }
    void StopSongAndNotes() override
    {
        app.StopSong(true);
        if (app.InstrumentPlayer())
            app.InstrumentPlayer()->StopAllNotes(true);
    }
    void SeekSong(int32_t tick) override { app.SeekSong(tick); }
    void ShutdownAudioPlayers(bool shutdownStreams) override { app.ShutdownAudioPlayers(shutdownStreams); }
    // The three single shutdowns keep their streams; only ShutdownAudioPlayers lets the caller
    // decide.
    void ShutdownSongPlayer() override { app.ShutdownSongPlayer(false); }
    void ShutdownSamplePlayer() override { app.ShutdownSamplePlayer(false); }
    void ShutdownInstrumentPlayer() override { app.ShutdownInstrumentPlayer(false); }
    void InitializeAudioPlayers() override { app.InitializeAudioPlayers(); }
    void InitializeSongPlayer() override { app.InitializeSongPlayer(); }
    void InitializeSamplePlayer() override { app.InitializeSamplePlayer(); }
    void InitializeInstrumentPlayer() override
    {
        // The song is read from the sequencer at the time of the call, so the new player follows
        // whatever song is being edited by then.
        app.InitializeInstrumentPlayer(app.Root() ? app.Sequencer().Song() : nullptr);
    }
    void BeginUndoRedoStep() override
    {
        // The focus is cleared before the write lock is taken and the model starts to change.
        Container::StaticClearKeyboardFocus();
        if (app.Project())
            app.Project()->LockPlayerWrite(true);
    }
    void EndUndoRedoStep() override
    {
        // A step that ends without the lock held just marks the window dirty, since unlocking must
        // match a lock that was taken.
        if (app.Project() && app.Project()->IsPlayerWriteLockHeld())
            app.Project()->UnlockPlayerWrite();
        app.MarkWindowDirty();
    }
    // The auto-save copies listen to the undo manager themselves.
    void TransactionEnded() override {}
    void UpdateLoadedSoundFontPresets() override { app.UpdateLoadedSoundFontPresets(); }

private:
    OstraStudio& app;
};

} // namespace

void OstraStudio::PreUndoRedo(TransactionFlags flags, UndoRedoAction action)
{
    ApplicationPlayers players(*this);
    // The tick and song id are copied in, passed to the glue by reference and copied back. What
    // the glue stores here is therefore still there when PostUndoRedo builds its own state from
    // the same members. The ostra:: prefix selects the free function, not this method.
    UndoGlueState state{preUndoRedoSongTick, preUndoRedoSongId};
    ostra::PreUndoRedo(players, state, flags, action);
    preUndoRedoSongTick = state.songTick;
    preUndoRedoSongId = state.songId;
}

void OstraStudio::PostUndoRedo(TransactionFlags flags, UndoRedoAction action)
{
    ApplicationPlayers players(*this);
    UndoGlueState state{preUndoRedoSongTick, preUndoRedoSongId};
    ostra::PostUndoRedo(players, state, flags, action);
    preUndoRedoSongTick = state.songTick;
    preUndoRedoSongId = state.songId;
}

void OstraStudio::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    // A hash gets no optional section, and SerializeEditors adds nothing to it, so which editor is
    // open does not change the hash.
    if (buffer.IsForHash()) {
        SerializeEditors(buffer);
    } else if (buffer.IsWriting()) {
        // When writing, the editors are serialized whatever BeginOptionalSection returns. When
        // reading, its result decides whether there is a section to go through.
        buffer.BeginOptionalSection(serializeFullAppState);
        SerializeEditors(buffer);
        buffer.EndOptionalSection();
    } else if (buffer.BeginOptionalSection(serializeFullAppState)) {
        SerializeEditors(buffer);
        buffer.EndOptionalSection();
    }
    OstraContainerBase* root = Root();
    if (!root)
        return;
    // Positions 0 and 1 are used without a check, so the list must hold at least two editors. Its
    // order is part of the format: reading has to visit the editors in the same order as writing.
    const std::vector<EditorScrollContainer*>& editors = root->AllEditors();
    // Sequencer, piano roll, explorer, then the other editors in list order.
    editors[0]->Serialize(buffer, serializeFullAppState);
    editors[1]->Serialize(buffer, serializeFullAppState);
    root->ProjectExplorer().Serialize(buffer, serializeFullAppState);
    for (size_t i = 2; i < editors.size(); i++)
        editors[i]->Serialize(buffer, serializeFullAppState);
}

// Stores the open editor by its class name, with an empty name for none. When reading, the name is
// turned back into an open editor that has the keyboard focus.
void OstraStudio::SerializeEditors(ProjectBuffer& buffer)
{
    OstraContainerBase* root = Root();
    if (buffer.IsReading()) {
        std::string name;
        // Read before the root is checked, so that the buffer moves past the name even when there
        // is nowhere to open an editor.
        buffer.Serialize(name);
        if (!root)
            return;
        if (name.empty()) {
            StopEditAnything(false);
            return;
        }
        // A name that matches no editor leaves the lower pane as it is.
        for (EditorScrollContainer* editor : root->AllEditors())
            if (editor->ClassName() == name) {
                root->OpenEditor(editor, false);
                window->SetKeyboardFocusEditor(editor);
                return;
            }
        return;
    }
    std::string name;
    if (root)
        for (EditorScrollContainer* editor : root->AllEditors()) {
            // The sequencer is in the same list and comes first, so without this its name would be
            // stored whenever it is visible.
            if (editor == &root->Sequencer())
                continue;
            const Container* holder = editor->ParentContainer();
            // The editor's own flag is not enough: its holder and the parents above must be
            // visible too, and it must be attached to a window. The first editor that passes is
            // taken.
            if (editor->Visible() && holder && holder->VisibleAndParents() && editor->ParentWindow()) {
                name = std::string(editor->ClassName());
                break;
            }
        }
    if (!buffer.IsForHash())
        buffer.Serialize(name);
}

} // namespace ostra
