#pragma once
// The instruments of an imported song: each plays a preset of the built-in
// General MIDI sound font, found by bank and program (the drum kit for MIDI
// channel 10). One instrument serves every channel that plays its preset.
#include <cstdint>

namespace ostra {

class Instrument;
class Project;

class MidiImportInstruments {
public:
    static constexpr int32_t PercussionChannel = 9;

    static Instrument* FindOrCreate(Project& project, int32_t midiChannel, int32_t bank, int32_t program);
};

} // namespace ostra
