#pragma once
// What happens to the players around an undo or redo step and around every
// transaction: the step's flags name the players to stop and rebuild, and a
// step that changes the edited song rebuilds them all at tick 0. Each set of
// rules applies only its first match.
#include <cstdint>

#include "model/project/TransactionFlags.h"

namespace ostra {

enum class UndoRedoAction { UndoRedo = 0, TransactionStartEnd = 1, TransactionAborted = 2 };

// The players and the rest of the application as the glue drives them.
class UndoGluePlayers {
public:
    virtual ~UndoGluePlayers() = default;
    // The song player's display position, 0 without one.
    virtual int32_t SongPositionTick() const = 0;
    // -1 when no song is edited.
    virtual int32_t EditedSongId() const = 0;
    // Stops the song (rewinding to its start tick) and every instrument note at once.
    virtual void StopSongAndNotes() = 0;
    virtual void SeekSong(int32_t tick) = 0;
    virtual void ShutdownAudioPlayers(bool shutdownStreams) = 0;
    virtual void ShutdownSongPlayer() = 0;
    virtual void ShutdownSamplePlayer() = 0;
    virtual void ShutdownInstrumentPlayer() = 0;
    virtual void InitializeAudioPlayers() = 0;
    virtual void InitializeSongPlayer() = 0;
    virtual void InitializeSamplePlayer() = 0;
    virtual void InitializeInstrumentPlayer() = 0;
    // An undo or redo step runs between these: focus cleared and the player
    // write lock taken, then the lock released and the window marked dirty.
    virtual void BeginUndoRedoStep() = 0;
    virtual void EndUndoRedoStep() = 0;
    virtual void TransactionEnded() = 0;
    virtual void UpdateLoadedSoundFontPresets() = 0;
};

// The position and the edited song carried from before a step to after it.
struct UndoGlueState {
    int32_t songTick = -1;
    int32_t songId = -1;
};

void PreUndoRedo(UndoGluePlayers& players, UndoGlueState& state, TransactionFlags flags, UndoRedoAction action);
void PostUndoRedo(UndoGluePlayers& players, UndoGlueState& state, TransactionFlags flags, UndoRedoAction action);

} // namespace ostra
