#pragma once
// Opens a Standard MIDI File as a new project with one song: bars and time
// signatures from the file's signature events, the tempo from its tempo
// events (a stepped tempo automation when it changes), and one instrument
// channel per (track, MIDI channel, bank, program) playing the matching
// preset of the built-in General MIDI sound font. Notes land in one-bar
// patterns; identical patterns are merged at the end.
#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>

#include "midi/MidiInstrumentNames.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Project;

class MidiFileReader {
public:
    // Failures the import does not log itself.
    static inline LocalizedString NotAMidiFileError;
    static inline LocalizedString TimeSignatureChangeInsideBarError;
    static inline LocalizedString NoNotesError;
    static inline LocalizedString ReadError;
    static const LocalizedTexts Texts;

    // What the MIDI export dialog offers as programs.
    static constexpr const std::array<const char*, 128>& MidiInstrumentNames = ostra::MidiInstrumentNames;

    // The new project, or none with `error` set to why: the logged message,
    // or one of the texts above where nothing was logged. One reader serves
    // one load.
    std::unique_ptr<Project> Load(std::istream& stream, std::string& error);
    std::unique_ptr<Project> Load(std::span<const uint8_t> bytes, std::string& error);
};

} // namespace ostra
