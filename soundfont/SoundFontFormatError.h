#pragma once
// Thrown inside the sound-font reader when a bank's bytes cannot be what
// they claim (a read past a chunk, a range outside its array); the public
// calls catch it and report the failure as a value.
#include <cstddef>
#include <stdexcept>

namespace ostra {

class SoundFontFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ostra
