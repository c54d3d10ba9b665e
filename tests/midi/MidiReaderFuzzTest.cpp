// Bounded mutation fuzzing of the MIDI reader over the fixtures: flipped,
// replaced, inserted and removed bytes, cut files and stretched lengths.
// Every input must load or fail, quickly, without allocating much more
// than the input could justify. Inputs that once crashed the reader are
// kept in fuzz-seeds/ and replayed first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "midi/MidiFileReader.h"
#include "model/project/Project.h"
#include "support/AllocationProbe.h"
#include "support/GeneratorKindsEnvironment.h"
#include "tests/midi/MidiTestSupport.h"

namespace ostra::testing {
namespace {

// Building a song costs some fixed memory (a 2048-bar song's bar table,
// the sound-font bank) whatever the file; past that, allocations must
// scale with the input.
constexpr size_t kFixedAllowance = 4u << 20;
constexpr size_t kPerInputByte = 64;

void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random)
{
    const auto pick = [&](size_t size) { return size ? std::uniform_int_distribution<size_t>(0, size - 1)(random) : 0; };
    const int edits = std::uniform_int_distribution<int>(1, 3)(random);
    for (int e = 0; e < edits; ++e) {
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            if (!bytes.empty())
                bytes[pick(bytes.size())] ^= uint8_t(1u << pick(8));
            break;
        case 1:
            if (!bytes.empty())
                bytes[pick(bytes.size())] = uint8_t(random());
            break;
        case 2:
            bytes.insert(bytes.begin() + std::ptrdiff_t(pick(bytes.size() + 1)), uint8_t(random()));
            break;
        case 3:
            if (!bytes.empty())
                bytes.erase(bytes.begin() + std::ptrdiff_t(pick(bytes.size())));
            break;
        case 4:
            bytes.resize(pick(bytes.size() + 1));
            break;
        default:
            // A large length, delta or count where one is likely.
            if (bytes.size() >= 4) {
                const size_t at = pick(bytes.size() - 3);
                std::fill_n(bytes.begin() + std::ptrdiff_t(at), 4, uint8_t(0xFF - pick(2)));
            }
            break;
        }
    }
}

// True when the input loaded.
bool LoadWithinBounds(const std::vector<uint8_t>& input, const std::string& label)
{
    const auto start = std::chrono::steady_clock::now();
    size_t largest = 0;
    bool loaded = false;
    {
        AllocationProbe probe;
        std::string error;
        std::unique_ptr<Project> project = MidiFileReader().Load(input, error);
        EXPECT_TRUE(project || !error.empty()) << label << ": a failure without a reason";
        loaded = project != nullptr;
        largest = probe.Largest();
    }
    EXPECT_LE(largest, kFixedAllowance + kPerInputByte * input.size()) << label;
    // Generous: a hang shows as minutes, a sanitizer build is slow.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << label;
    return loaded;
}

TEST(MidiReaderFuzz, SavedCrashSeedsLoadOrFail)
{
    const std::filesystem::path seeds = SourcePath("tests/midi/fuzz-seeds");
    for (const auto& entry : std::filesystem::directory_iterator(seeds))
        LoadWithinBounds(ReadFile(entry.path()), entry.path().filename().string());
}

TEST(MidiReaderFuzz, MutatedFixturesLoadOrFailWithinBounds)
{
    std::vector<std::vector<uint8_t>> corpus;
    // The fixtures that load, so that mutations start from good files; the
    // long ones only slow the rounds down.
    for (const auto& entry : std::filesystem::directory_iterator(FixtureFolder())) {
        std::string error;
        std::vector<uint8_t> bytes = ReadFile(entry.path());
        const bool large = bytes.size() > 4096;
        if (!large && MidiFileReader().Load(bytes, error))
            corpus.push_back(std::move(bytes));
    }
    ASSERT_FALSE(corpus.empty());

    // OSTRA_MIDI_FUZZ_ROUNDS and OSTRA_MIDI_FUZZ_SEED make longer runs by hand.
    const char* roundsSetting = std::getenv("OSTRA_MIDI_FUZZ_ROUNDS");
    const char* seedSetting = std::getenv("OSTRA_MIDI_FUZZ_SEED");
    const int kRounds = roundsSetting ? std::atoi(roundsSetting) : 20000;
    std::mt19937 random(seedSetting ? uint32_t(std::strtoul(seedSetting, nullptr, 10)) : 20261227u);
    int loaded = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<uint8_t> input = corpus[size_t(round) % corpus.size()];
        Mutate(input, random);
        loaded += LoadWithinBounds(input, "round " + std::to_string(round)) ? 1 : 0;
        if (::testing::Test::HasFailure()) {
            WriteFile(std::filesystem::temp_directory_path() / ("midi-fuzz-" + std::to_string(round) + ".mid"), input);
            FAIL() << "input kept in the temporary folder as midi-fuzz-" << round << ".mid";
        }
    }
    // Mutations that still load reach the song building, not only the parser.
    EXPECT_GT(loaded, kRounds / 20);
    std::cout << loaded << " of " << kRounds << " mutated files loaded\n";
}

} // namespace
} // namespace ostra::testing
