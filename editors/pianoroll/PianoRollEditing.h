#pragma once
// What every edit of the note editor goes through: the undo manager (none
// before the application has made it) and the instance lookup by tick.
#include <cstdint>

#include "app/OstraStudio.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"

namespace ostra::pianoroll {

inline UndoRedoManager* Undo()
{
    OstraStudio* app = OstraStudio::StaticInstance;
    return app ? app->UndoRedoManager() : nullptr;
}

// The instance whose bars cover a song tick; none (-1) outside the song or
// every instance. Wide ticks come from pasted notes.
inline int32_t InstanceCoveringTick(const PianoRollTrack& track, const Song& song, int64_t tick)
{
    if (tick < 0 || tick >= song.LengthInTicks())
        return -1;
    return track.FindPatternInstanceIndexAtBar(song.GetBarAtTick(int32_t(tick)));
}

} // namespace ostra::pianoroll
