#pragma once
// The numbered names of songs, instruments, samples and channels: the base,
// a space and the first counter from 1 that no element of the list bears.
#include <string>

namespace ostra {

template <typename IsTaken>
std::string FirstFreeNumberedName(const std::string& base, IsTaken isTaken)
{
    for (int counter = 1;; ++counter) {
        std::string name = base + " " + std::to_string(counter);
        if (!isTaken(name))
            return name;
    }
}

} // namespace ostra
