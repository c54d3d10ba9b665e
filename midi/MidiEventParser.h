#pragma once
// Reads the header and the track chunks of a Standard MIDI File into the
// event lists the song is built from. Every malformed structure it finds is
// logged and fails the parse; the message is kept for the caller.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

#include "midi/MidiByteReader.h"
#include "midi/MidiFileEvents.h"

namespace ostra {

class MidiEventParser {
public:
    static constexpr int32_t MidiChannelCount = 16;

    explicit MidiEventParser(std::span<const uint8_t> bytes) : reader_(bytes) {}

    // False when the file does not start with a header chunk (nothing is
    // logged) or its division cannot be used (logged).
    bool ReadHeaderChunk();
    // Reads every track chunk, then sorts the events by tick (reading order
    // kept among equal ticks) and converts them to song ticks. A read past
    // the end of the file throws MidiTruncatedFileError.
    bool ReadAllTracks();

    MidiFileEvents& Events() { return events_; }
    // The logged message of the last failure; empty when nothing was logged.
    const std::string& Error() const { return error_; }
    // File ticks to song ticks, halves away from zero.
    int64_t ConvertTick(int64_t tick) const;

private:
    bool ReadTrackChunk(int32_t track, uint32_t length);
    bool ReadMetaEvent(int32_t track, int64_t tick);
    bool ReadMidiMessage(int32_t track, int64_t tick, int32_t& runningStatus);
    bool ReadFixedLengthMeta(int32_t type, int64_t tick);
    bool ReadTempo(int64_t tick);
    bool ReadTimeSignature(int64_t tick);
    void AddNoteEvent(int32_t status, int32_t track, int64_t tick);
    void ReadProgramChange(int32_t channel, int64_t tick);
    void SkipSystemExclusive();
    bool ReadDelta(int64_t& tick);
    void SortAndConvertTicks();
    bool Fail(const std::string& message);

    MidiByteReader reader_;
    MidiFileEvents events_;
    std::string error_;
    uint32_t numTracks_ = 0;
    double tickRatio_ = 1.0;
    int32_t banks_[MidiChannelCount] = {};
    int32_t programs_[MidiChannelCount] = {};
    // Index into the tempo list by file tick: a second tempo at one tick
    // replaces the first.
    std::unordered_map<int64_t, size_t> tempoIndexByTick_;
};

} // namespace ostra
