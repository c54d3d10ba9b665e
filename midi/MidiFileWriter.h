#pragma once
// Writes one song as a format-1 Standard MIDI File at 96 ticks per quarter
// note (the song's own resolution): a "Bar Track" of time signatures, a
// "BPM Track" of tempos, and one track per piano-roll track of every
// instrument channel, each on the MIDI channel and program its instrument
// is mapped to. Only note starts and ends are written, all at velocity 127.
#include <cstdint>
#include <ostream>
#include <vector>

#include "midi/MidiByteWriter.h"
#include "model/project/MidiExportSettings.h"

namespace ostra {

class InstrumentChannel;
class PianoRollTrack;
class Project;
class Song;

class MidiFileWriter {
public:
    static constexpr int32_t Division = 96;

    // Writes from a private copy of the project, so the caller's project is
    // never touched. False when the song does not exist or the stream fails.
    bool Save(Project& project, std::ostream& stream, int32_t songId,
              const std::vector<MidiInstrumentMapping>& mappings);

private:
    void WriteHeaderChunk(int32_t trackCount);
    void WriteBarTrack();
    void WriteBpmTrack();
    void WriteChannelTrack(const InstrumentChannel& channel, PianoRollTrack& track,
                           const std::vector<MidiInstrumentMapping>& mappings);
    size_t BeginTrackChunk();
    // The delta to the last tick, the end of the track, and the chunk's length.
    void EndTrackChunk(size_t lengthOffset, int32_t lastTick);
    void WriteDeltaTo(int32_t tick);

    Song* song_ = nullptr;
    MidiByteWriter bytes_;
    int32_t chunkTick_ = 0;
};

} // namespace ostra
