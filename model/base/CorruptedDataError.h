#pragma once
// Raised by a load buffer when the bytes cannot be what a writer produced:
// reading past the end, a count larger than what remains, an unknown kind.
// It aborts the whole load; the caller reports a corrupted file.
#include <stdexcept>
#include <string>

namespace ostra {

class CorruptedDataError : public std::runtime_error {
public:
    explicit CorruptedDataError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace ostra
