/*
 * Brackets a project change with the player work it needs: the first function records the position
 * and shuts players down, the second brings them back. Both calls need the same state object and
 * matching flags, or players could be shut down and not rebuilt.
 */
#include "app/undo/UndoGlue.h"

namespace ostra {

namespace {

using F = TransactionFlags;

bool SongAndInstrument(TransactionFlags flags)
{
    return HasFlag(flags, F::RecreateSongPlayer) && HasFlag(flags, F::RecreateInstrumentPlayer);
}

} // namespace

void PreUndoRedo(UndoGluePlayers& players, UndoGlueState& state, TransactionFlags flags, UndoRedoAction action)
{
    // Read before anything stops, because stopping rewinds the song and the position would be
    // lost.
    state.songTick = players.SongPositionTick();
    if (HasFlag(flags, F::StopAudio)) {
        players.StopSongAndNotes();
        players.SeekSong(0);
    }
    if (HasFlag(flags, F::RecreateStreams))
        players.ShutdownAudioPlayers(true);
    else if (SongAndInstrument(flags))
        players.ShutdownAudioPlayers(false);
    else if (HasFlag(flags, F::RecreateSongPlayer))
        players.ShutdownSongPlayer();
    else if (HasFlag(flags, F::RecreateSamplePlayer))
        players.ShutdownSamplePlayer();
    else if (HasFlag(flags, F::RecreateInstrumentPlayer))
        players.ShutdownInstrumentPlayer();
    if (action == UndoRedoAction::UndoRedo)
        players.BeginUndoRedoStep();
    state.songId = players.EditedSongId();
}

void PostUndoRedo(UndoGluePlayers& players, UndoGlueState& state, TransactionFlags flags, UndoRedoAction action)
{
    // An aborted transaction matches neither of these two tests and gets only the player handling.
    if (action == UndoRedoAction::TransactionStartEnd)
        players.TransactionEnded();
    if (action == UndoRedoAction::UndoRedo)
        players.EndUndoRedoStep();
    // The flags may have named fewer players than a change of song needs. The rest are shut down
    // here, and the widened flags, a local copy, make the code below rebuild them.
    if (players.EditedSongId() != state.songId) {
        players.ShutdownAudioPlayers(false);
        state.songTick = 0;
        flags = flags | F::RecreateAllPlayers;
    }
    // Streams shut down before the step come back with all the players.
    if (HasFlag(flags, F::RecreateStreams) || SongAndInstrument(flags)) {
        players.InitializeAudioPlayers();
        players.SeekSong(state.songTick);
    } else if (HasFlag(flags, F::RecreateSongPlayer)) {
        players.InitializeSongPlayer();
        players.SeekSong(state.songTick);
    } else if (HasFlag(flags, F::RecreateSamplePlayer)) {
        players.InitializeSamplePlayer();
    } else if (HasFlag(flags, F::RecreateInstrumentPlayer)) {
        players.InitializeInstrumentPlayer();
    } else if (HasFlag(flags, F::StopAudio)) {
        // No player was rebuilt in this case, so the seek only undoes the jump to 0 made before
        // the step.
        players.SeekSong(state.songTick);
    }
    state.songId = -1;
    players.UpdateLoadedSoundFontPresets();
}

} // namespace ostra
