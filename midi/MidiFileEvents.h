#pragma once
// What the reader gathers from every track of a MIDI file before it builds
// the song. Ticks are absolute, counted from the start of the file: in file
// ticks while reading, in song ticks (96 per quarter note) once converted.
// They are 64-bit because a file may add up deltas far past any song.
#include <cstdint>
#include <string>
#include <vector>

#include "model/song/TimeSignature.h"

namespace ostra {

struct MidiTextEvent {
    int32_t Track = 0;
    int64_t Tick = 0;
    int32_t Type = 0; // meta-event type 1..15
    std::string Text;
};

struct MidiTimeSignatureEvent {
    int64_t Tick = 0;
    TimeSignature Signature;
};

struct MidiTempoEvent {
    int64_t Tick = 0;
    int32_t Tempo = 0; // microseconds per quarter note
};

struct MidiNoteEvent {
    int32_t Program = 0;
    int32_t Bank = 0;
    int64_t Tick = 0;
    int32_t Track = 0;
    int32_t Channel = 0;
    int32_t Note = 0;
    int32_t Velocity = 0;
    bool On = false; // a note-on with non-zero velocity
};

struct MidiFileEvents {
    std::vector<MidiTextEvent> TextEvents;
    std::vector<MidiTimeSignatureEvent> TimeSignatureEvents;
    std::vector<MidiTempoEvent> TempoEvents;
    std::vector<MidiNoteEvent> NoteEvents;
    // The largest tick of any note-on or note-off, and of any note-on
    // (-1 without one).
    int64_t MaxEventTick = 0;
    int64_t MaxNoteOnTick = -1;
};

} // namespace ostra
