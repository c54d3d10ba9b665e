#pragma once
// Raised when a MIDI file ends inside something it promised to hold (an
// event, a chunk, a text). It aborts the whole import.
#include <stdexcept>
#include <string>

namespace ostra {

class MidiTruncatedFileError : public std::runtime_error {
public:
    explicit MidiTruncatedFileError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace ostra
