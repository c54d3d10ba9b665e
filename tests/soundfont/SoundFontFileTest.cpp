// The bank walk, the preset listing and the sample decoding of tiny banks
// written by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/VorbisFile.h"
#include "soundfont/SoundFontFile.h"
#include "soundfont/SoundFontPreset.h"
#include "soundfont/SoundFontTestBank.h"

namespace ostra::test {
namespace {

// Builds the bank into the caller's buffer and loads its first preset. The buffer and the returned
// preset outlive the local file object. A failed parse is recorded but does not stop the test, so
// callers still check the result for null.
std::shared_ptr<SoundFontPreset> LoadOnly(const TestBank& bank, std::vector<uint8_t>& bytes,
                                          std::span<const uint8_t> stitch = {})
{
    bytes = bank.Build();
    SoundFontFile file;
    EXPECT_TRUE(file.ParseBytes(bytes, stitch));
    return file.LoadPresetByName(bank.presets.at(0).name);
}

// The reference points into the preset, so the caller must keep its shared pointer while using it.
// An empty region list throws and fails the test.
const SoundFontSample& FirstSample(const SoundFontPreset& preset)
{
    return *preset.regions.at(0).instrument->regions.at(0).sample;
}

// The string serves as a byte container: it is copied by its length, so zero bytes inside the
// stream survive.
std::vector<uint8_t> OggOf(const std::vector<float>& values)
{
    std::ostringstream stream;
    EXPECT_TRUE(VorbisFile::Save(values, stream, 44100, 128, 1, nullptr));
    const std::string s = stream.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(SoundFontFileTest, VersionsAndPadLayouts)
{
    // Versions 2 and 3 must open with and without the pad byte that RIFF puts after a chunk of odd
    // size; 1 and 4 must be refused.
    const struct {
        uint16_t major;
        bool pad;
        bool opens;
    } cases[] = {{2, true, true}, {2, false, true}, {3, true, true}, {3, false, true}, {1, true, false}, {4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + (c.pad ? " padded" : " unpadded"));
        TestBank bank = TestBank::OneNote();
        bank.versionMajor = c.major;
        bank.padOddChunks = c.pad;
        const auto bytes = bank.Build();
        SoundFontFile file;
        ASSERT_EQ(file.ParseBytes(bytes), c.opens);
        // A refused bank has nothing further to check.
        if (!c.opens)
            continue;
        EXPECT_EQ(file.VersionMajor(), c.major);
        EXPECT_EQ(file.BankName(), "Tiny");
        EXPECT_EQ(file.PresetNames(), std::vector<std::string>{"Tone"});
        auto preset = file.LoadPresetByName("Tone");
        ASSERT_NE(preset, nullptr);
        // Reaching the sample at its full length shows that the walk stayed in step across the
        // chunks; a misjudged pad byte would shift what follows.
        EXPECT_EQ(FirstSample(*preset).Length(), 1000);
    }
}

TEST(SoundFontFileTest, NotABankFailsToOpen)
{
    std::vector<uint8_t> bytes = TestBank::OneNote().Build();
    // Four copies, each damaged in one way, so a failure points at a single check.
    std::vector<uint8_t> notRiff = bytes, notBank = bytes, notList = bytes, truncated = bytes;
    // Offset 0 holds the RIFF tag, 8 the form type and 12 the tag of the first list. The last copy
    // keeps intact tags but loses half its data.
    notRiff[0] = 'X';
    notBank[8] = 'X';
    notList[12] = 'X';
    truncated.resize(bytes.size() / 2);
    for (const auto* b : {&notRiff, &notBank, &notList, &truncated}) {
        SoundFontFile file;
        EXPECT_FALSE(file.ParseBytes(*b));
    }
    SoundFontFile missing;
    EXPECT_FALSE(missing.ParseFile("/nonexistent/bank.sf2"));
}

TEST(SoundFontFileTest, PresetsListByBankThenNumberWithoutTheTerminal)
{
    TestBank bank = TestBank::OneNote();
    // Copied first, because the assignment below replaces the presets it comes from.
    const TestZone zone = bank.presets[0].zones[0];
    bank.presets = {{"Drums", 128, 0, {zone}}, {"Organ", 0, 16, {zone}}, {"Bass", 0, 33, {zone}},
                    {"Piano", 0, 0, {zone}},   {"Strings", 1, 48, {zone}}};
    // The terminal record closes the preset list and is no preset itself. Taken for one, it would
    // sort before "Strings" with bank 0 and after "Drums" with bank 255, so both positions are
    // tried.
    for (uint16_t terminalBank : {0, 255}) {
        bank.terminalBank = terminalBank;
        const auto bytes = bank.Build();
        SoundFontFile file;
        ASSERT_TRUE(file.ParseBytes(bytes));
        EXPECT_EQ(file.PresetNames(), (std::vector<std::string>{"Piano", "Organ", "Bass", "Strings", "Drums"}));
        // Must run parallel to the names above: "Drums" is first in the file but last here, as its
        // bank is 128.
        const std::vector<std::pair<int32_t, int32_t>> pairs{{0, 0}, {0, 16}, {0, 33}, {1, 48}, {128, 0}};
        EXPECT_EQ(file.PresetBankAndIndices(), pairs);
        // Zones follow the file order, not the listing: each preset plays.
        for (const std::string& name : file.PresetNames())
            EXPECT_EQ(file.LoadPresetByName(name)->regions.size(), 1u) << name;
    }
}

TEST(SoundFontFileTest, SixteenAndTwentyFourBitValues)
{
    TestBank bank = TestBank::OneNote();
    bank.samples[0].values = {-32768, 0, 32767, -1};
    // Brings the loop end down to the shortened sample's four values.
    bank.samples[0].loopEnd = 4;
    std::vector<uint8_t> bytes;
    auto preset = LoadOnly(bank, bytes);
    ASSERT_NE(preset, nullptr);
    const auto& plain = FirstSample(*preset).Values();
    ASSERT_EQ(plain.size(), 4u);
    // The half step makes the range symmetric: -32768 gives -32767.5 / 32767.5 = -1 and 32767
    // gives exactly 1. A stored 0 becomes a tiny positive value, not 0.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(plain[i], (float(bank.samples[0].values[i]) + 0.5f) / 32767.5f);

    bank.with24Bit = true;
    // The low bytes extend the 16-bit values to v * 256 + low: 32767 with 255 is 8388607, and -1
    // with 255 is still -1.
    bank.samples[0].low = {0, 0, 255, 255};
    preset = LoadOnly(bank, bytes);
    ASSERT_NE(preset, nullptr);
    // Fetched anew, since the reload released the preset that the earlier reference pointed into.
    const auto& deep = FirstSample(*preset).Values();
    EXPECT_NEAR(deep[0], -1.0f, 1e-7f);
    EXPECT_NEAR(deep[2], 1.0f, 1e-7f);
    // The expected value is about -6e-8, so the tolerance has to be far smaller; a 16-bit reading
    // would give about -1.5e-5.
    EXPECT_NEAR(deep[3], -0.5f / 8388607.5f, 1e-9f);
}

TEST(SoundFontFileTest, CompressedSamplesDecodeOrPlaySilence)
{
    std::vector<float> tone(4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(float(i) * 0.05f);
    TestBank bank = TestBank::OneNote();
    bank.versionMajor = 3;
    bank.samples[0].compressed = OggOf(tone);
    // The loop points count decoded values, not bytes of the compressed data, and must come back
    // unchanged.
    bank.samples[0].loopStart = 100;
    bank.samples[0].loopEnd = 3000;
    std::vector<uint8_t> bytes;
    auto preset = LoadOnly(bank, bytes);
    ASSERT_NE(preset, nullptr);
    const SoundFontSample& decoded = FirstSample(*preset);
    EXPECT_EQ(decoded.Length(), 4000);
    EXPECT_EQ(decoded.LoopStart(), 100);
    EXPECT_EQ(decoded.LoopEnd(), 3000);
    // The codec is lossy, so the match is loose, yet tone[1000] is about -0.13 and silence would
    // still fail.
    EXPECT_NEAR(decoded.Values()[1000], tone[1000], 0.05f);

    // Data that does not decode must not lose the preset. It gets 128 zeros and a loop from 0 to
    // 127 in place of the bank's 100 to 3000.
    bank.samples[0].compressed = std::vector<uint8_t>{'N', 'o', 't', 'O', 'g', 'g', '!'};
    preset = LoadOnly(bank, bytes);
    ASSERT_NE(preset, nullptr);
    const SoundFontSample& silence = FirstSample(*preset);
    EXPECT_EQ(silence.Values(), std::vector<float>(128, 0.0f));
    EXPECT_EQ(silence.LoopStart(), 0);
    EXPECT_EQ(silence.LoopEnd(), 127);
}

TEST(SoundFontFileTest, StitchCompanionRepairsTheLoopSeam)
{
    std::vector<float> tone(4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(float(i) * 0.05f);
    TestBank bank = TestBank::OneNote();
    bank.versionMajor = 3;
    bank.samples[0].compressed = OggOf(tone);
    const int32_t loopStart = 1000, loopEnd = 3000;
    bank.samples[0].loopStart = loopStart;
    bank.samples[0].loopEnd = loopEnd;
    std::vector<uint8_t> bytes;
    auto plain = LoadOnly(bank, bytes);
    ASSERT_NE(plain, nullptr);
    // A copy of the unrepaired decoding, the reference for the blended and untouched values below.
    const std::vector<float> decoded = FirstSample(*plain).Values();

    // Record 0: 16 values around the loop start, 8 before the loop end.
    std::vector<int16_t> stored(24);
    // Steps of 1000 up to 24000 fit 16 bits and are all different, so a value taken from the wrong
    // slot shows.
    for (int k = 0; k < 24; ++k)
        stored[size_t(k)] = int16_t(1000 * (k + 1));
    std::vector<uint8_t> stitch;
    // Low byte first.
    for (int16_t v : stored)
        stitch.push_back(uint8_t(v)), stitch.push_back(uint8_t(uint16_t(v) >> 8));
    auto stitched = LoadOnly(bank, bytes, stitch);
    ASSERT_NE(stitched, nullptr);
    const std::vector<float>& data = FirstSample(*stitched).Values();
    // The first 16 stored values cover loopStart - 8 to loopStart + 7, so position 1000 reads slot
    // 8, which is 9000 / 32767.5. No half step is added here, unlike for plain samples.
    const auto storedAt = [&](int32_t p) { return float(stored[size_t(p - (loopStart - 8))]) / 32767.5f; };
    for (int32_t p = loopStart - 4; p <= loopStart + 3; ++p)
        EXPECT_FLOAT_EQ(data[size_t(p)], storedAt(p)) << p;
    // w is the share of the decoded value. It grows from 1/8 at position 1004 to 7/8 at 1007, so
    // the repair fades back into the decoded sound without a jump.
    const auto blend = [&](int32_t p, float w) { return w * decoded[size_t(p)] + (1 - w) * storedAt(p); };
    EXPECT_FLOAT_EQ(data[size_t(loopStart + 4)], blend(loopStart + 4, 1.0f / 8));
    EXPECT_FLOAT_EQ(data[size_t(loopStart + 7)], blend(loopStart + 7, 7.0f / 8));
    // The last value before the loop end is slot 23, taken without blending.
    EXPECT_FLOAT_EQ(data[size_t(loopEnd - 1)], float(stored[23]) / 32767.5f);
    // Past the blend the decoded value must be untouched, hence the exact comparison.
    EXPECT_EQ(data[size_t(loopStart + 20)], decoded[size_t(loopStart + 20)]);
}

// The reader must be closed after parsing, after a failed lookup and after a successful one. The
// failed lookup returns null and leaves the file usable for the next load.
TEST(SoundFontFileTest, UnknownPresetNameGivesNoneAndClosesTheBank)
{
    const auto bytes = TestBank::OneNote().Build();
    SoundFontFile file;
    ASSERT_TRUE(file.ParseBytes(bytes));
    EXPECT_FALSE(file.IsReaderOpen());
    EXPECT_EQ(file.LoadPresetByName("Nope"), nullptr);
    EXPECT_FALSE(file.IsReaderOpen());
    EXPECT_NE(file.LoadPresetByName("Tone"), nullptr);
    EXPECT_FALSE(file.IsReaderOpen());
}

} // namespace
} // namespace ostra::test
