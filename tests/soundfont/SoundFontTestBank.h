#pragma once
// Writes tiny SoundFont 2 and SF3 banks for tests: a few samples, presets
// and instruments with their zones, terminal records included, in either
// layout of an odd-sized chunk (with or without its pad byte).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostra::test {

struct TestGenerator {
    uint16_t op = 0;
    int16_t amount = 0;
};

struct TestModulator {
    uint16_t source = 0;
    int16_t dest = 0;
    int16_t amount = 0;
    uint16_t amountSource = 0;
    int16_t transform = 0;
};

struct TestZone {
    std::vector<TestGenerator> generators;
    std::vector<TestModulator> modulators;
};

struct TestSample {
    std::string name = "sample";
    std::vector<int16_t> values;
    // With the 24-bit chunk, the low byte of each value.
    std::vector<uint8_t> low;
    // Loop points relative to the sample's start.
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
    int32_t sampleRate = 44100;
    uint8_t rootKey = 60;
    int8_t pitchCorrection = 0;
    // SF3: these bytes are stored instead of the values.
    std::optional<std::vector<uint8_t>> compressed;
};

struct TestInstrument {
    std::string name = "instrument";
    std::vector<TestZone> zones;
};

struct TestPreset {
    std::string name = "preset";
    uint16_t bank = 0;
    uint16_t program = 0;
    std::vector<TestZone> zones;
};

struct TestBank {
    uint16_t versionMajor = 2;
    uint16_t versionMinor = 1;
    // An odd length makes the INFO list odd-sized.
    std::string bankName = "Tiny";
    bool padOddChunks = true;
    bool with24Bit = false;
    std::vector<TestSample> samples;
    std::vector<TestInstrument> instruments;
    std::vector<TestPreset> presets;
    // The terminal preset header's bank number.
    uint16_t terminalBank = 0;

    std::vector<uint8_t> Build() const;

    // A preset over one instrument over one looping sample of `length`
    // values at `rate`, playing key `rootKey` at its own pitch.
    static TestBank OneNote(int32_t length = 1000, int32_t rate = 44100);
};

// Zone helpers.
inline TestGenerator Gen(uint16_t op, int16_t amount) { return {op, amount}; }
inline TestGenerator Range(uint16_t op, uint8_t lo, uint8_t hi) { return {op, int16_t(lo | (hi << 8))}; }

} // namespace ostra::test
