#pragma once
// The MIDI channel and General MIDI program each instrument of a song is
// exported with: its stored choice, or defaults that follow the built-in
// General MIDI sound font.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/project/MidiExportSettings.h"

namespace ostra {

class Instrument;
class Project;
class Song;

constexpr int32_t MidiChannelCount = 16;
constexpr int32_t MidiDrumChannel = 9; // channel 10
constexpr int32_t MidiProgramCount = 128;

// What the built-in bank says of an instrument's sound-font preset.
struct BuiltInPreset {
    int32_t program = 0;
    bool drums = false;
};

// The preset of the instrument's sound-font generator when it plays the
// built-in bank and the bank knows the preset; none otherwise.
std::optional<BuiltInPreset> FindBuiltInPreset(const Instrument& instrument);

// Channels, 0-based, for instruments that take a melodic default: 0..8,
// then 10..15, then around again, never the drum channel.
class MelodicChannelCounter {
public:
    int32_t Next();

private:
    int32_t next = 0;
};

// One mapping per instrument of the song in channel order: the stored
// entry (clamped to a channel 0..15 and a program 0..127) or the defaults.
std::vector<MidiInstrumentMapping> MidiMappingsForSong(const Song& song, MidiExportSettings& settings);

} // namespace ostra
