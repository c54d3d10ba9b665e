#pragma once
// Saving and loading projects, generators and their parameter values in
// memory, for the tests of the generator kinds.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/instruments/Generator.h"
#include "model/project/Project.h"

namespace ostra {

class BlipBufferSettings;

namespace testing {

// Saves a project, loads the bytes into a new project (the load must consume
// every byte) and saves that again: equal bytes mean every saved value came
// back.
struct RoundTrip {
    std::vector<uint8_t> saved;
    std::vector<uint8_t> resaved;
    std::unique_ptr<Project> loaded;
};

std::vector<uint8_t> SaveProject(Project& project);
RoundTrip SaveAndLoad(Project& project);
// The loaded project of SaveAndLoad.
std::unique_ptr<Project> SaveAndLoadProject(Project& project);

// One generator's own serialization, and reading such bytes into `target`
// (a generator made for loading) in the context of `project`.
std::vector<uint8_t> SaveGenerator(Project& project, Generator& generator);
void LoadGenerator(Project& project, const std::vector<uint8_t>& bytes, Generator& target);

// A generator's parameter values alone, outside any project.
std::vector<uint8_t> SaveParameterValues(Generator& generator);
void LoadParameterValues(Generator& generator, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SaveBlipSettings(BlipBufferSettings& settings);

// The saved bytes of `generator` with the int32 that `set(a)` and `set(b)`
// write differently replaced by `stored`, as a damaged file would hold it.
// `a` and `b` must differ in their lowest byte.
template <typename G, typename Set>
std::vector<uint8_t> SaveWithDamagedValue(Project& project, G& generator, Set set, int32_t a, int32_t b,
                                          int32_t stored)
{
    set(generator, a);
    std::vector<uint8_t> bytes = SaveGenerator(project, generator);
    set(generator, b);
    const std::vector<uint8_t> other = SaveGenerator(project, generator);
    size_t at = 0;
    while (at < bytes.size() && bytes[at] == other[at])
        ++at;
    if (at + sizeof stored <= bytes.size())
        std::memcpy(bytes.data() + at, &stored, sizeof stored);
    return bytes;
}

} // namespace testing
} // namespace ostra
