#pragma once
#include <cstdint>

namespace ostra {

// What a search for the instance at a bar returns when no instance covers it.
enum class PatternSearchMode : int32_t {
    Default = 0,
    PreviousIfNotFound = 1,
    NextIfNotFound = 2,
    FailIfNotFound = 3,
};

} // namespace ostra
