/*
 * Puts the ADPCM-A and ADPCM-B codecs through the same two parameterized suites, each codec
 * carried as a name, an encode function, a decode function and a size limit. One suite checks how
 * many bytes and samples come out for empty, odd and overlong input. The other encodes and decodes
 * a sine and measures the result for error, level and pitch, with its own noise bound per case.
 * Both suites reach a codec only through its function pair.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "generators/codecs/AdpcmACodec.h"
#include "generators/codecs/AdpcmATables.h"
#include "generators/codecs/AdpcmBCodec.h"
#include "generators/codecs/AdpcmBTables.h"
#include "generators/codecs/SignalMeasure.h"

namespace ostra {
namespace {

struct Codec {
    std::string name;
    std::function<std::vector<uint8_t>(std::span<const float>)> encode;
    std::function<std::vector<float>(std::span<const uint8_t>)> decode;
    int32_t maxBytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Codec.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Codec& c, std::ostream* os)
{
    *os << c.name;
}

const Codec kAdpcmA{"AdpcmA", AdpcmACodec::Encode, AdpcmACodec::Decode, MaxAdpcmASampleSizeBytes};
const Codec kAdpcmB{"AdpcmB", AdpcmBCodec::Encode, AdpcmBCodec::Decode, MaxAdpcmBSampleSizeBytes};

class AdpcmCodecLength : public testing::TestWithParam<Codec> {};

TEST_P(AdpcmCodecLength, KeepsWholeBytesUpToTheLimit)
{
    const Codec& codec = GetParam();
    // A byte holds two 4-bit samples, so the limit in samples is twice the limit in bytes. An odd
    // last sample is dropped: 3 samples give 1 byte, which decodes to 2 samples.
    const size_t limitSamples = 2 * size_t(codec.maxBytes);
    const struct {
        size_t samples;
        size_t bytes;
    } cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2},
        {limitSamples, size_t(codec.maxBytes)},
        {limitSamples + 1, size_t(codec.maxBytes)},
        {limitSamples + 100, size_t(codec.maxBytes)},
    };
    for (const auto& c : cases) {
        const std::vector<float> input(c.samples, 0.25f);
        const auto data = codec.encode(input);
        EXPECT_EQ(data.size(), c.bytes) << c.samples << " samples";
        EXPECT_EQ(codec.decode(data).size(), 2 * c.bytes) << c.samples << " samples";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AdpcmCodecLength, testing::Values(kAdpcmA, kAdpcmB),
                         [](const auto& info) { return info.param.name; });

struct SineCase {
    Codec codec;
    double frequency;
    double level;
    double minSnrDb;
};

void PrintTo(const SineCase& c, std::ostream* os)
{
    *os << c.codec.name << " " << c.frequency << " Hz at level " << c.level;
}

class AdpcmCodecSine : public testing::TestWithParam<SineCase> {};

// One second of sine at the chip's rate, encoded and decoded. The first 200
// samples are left out of the measurement while the step adapts.
TEST_P(AdpcmCodecSine, KeepsPitchLevelAndShape)
{
    const SineCase& c = GetParam();
    const double rate = AdpcmASampleRate;
    // The count has to be even, since an odd last sample would be dropped and the size check below
    // would fail.
    const auto original = test::Sine(18518, c.frequency, rate, c.level);
    const auto decoded = c.codec.decode(c.codec.encode(original));
    ASSERT_EQ(decoded.size(), original.size());

    const auto settledOriginal = std::span<const float>(original).subspan(200);
    const auto settledDecoded = std::span<const float>(decoded).subspan(200);
    EXPECT_GE(test::SnrDb(settledOriginal, settledDecoded), c.minSnrDb);
    EXPECT_NEAR(test::Rms(settledDecoded) / test::Rms(settledOriginal), 1.0, 0.012); // 0.1 dB
    EXPECT_NEAR(test::ZeroCrossingFrequency(settledDecoded, rate), c.frequency, c.frequency * 0.0005);
}

// Bounds sit 2 to 3 dB under what the codecs measure, so that a real loss of
// quality fails while the figures stay stable.
INSTANTIATE_TEST_SUITE_P(Formats, AdpcmCodecSine,
    testing::Values(SineCase{kAdpcmA, 440, 1.0, 35}, SineCase{kAdpcmA, 440, 0.5, 35},
                    SineCase{kAdpcmA, 440, 0.1, 35}, SineCase{kAdpcmA, 440, 0.02, 25},
                    SineCase{kAdpcmA, 1000, 0.5, 28},
                    SineCase{kAdpcmB, 440, 1.0, 35}, SineCase{kAdpcmB, 440, 0.5, 35},
                    SineCase{kAdpcmB, 440, 0.1, 35}, SineCase{kAdpcmB, 440, 0.02, 31},
                    SineCase{kAdpcmB, 1000, 0.5, 28}),
    [](const auto& info) {
        const SineCase& c = info.param;
        // Test names may hold only letters, digits and underscores, so the level is written in
        // whole percent: 0.02 at 440 Hz gives AdpcmA_440Hz_level2.
        return c.codec.name + "_" + std::to_string(int(c.frequency)) + "Hz_level" +
               std::to_string(int(std::lround(c.level * 100)));
    });

} // namespace
} // namespace ostra
