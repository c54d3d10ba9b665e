// Mutated banks must never crash the reader, hang it, or make it allocate
// more than the input justifies: open, list, load every preset and start a
// note in every region of each. Inputs that once broke it are kept in
// regressions/ and run first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/media/VorbisFile.h"
#include "soundfont/SoundFontFile.h"
#include "soundfont/SoundFontManager.h"
#include "soundfont/SoundFontModel.h"
#include "soundfont/SoundFontPreset.h"
#include "soundfont/SoundFontTestBank.h"
#include "support/AllocationProbe.h"

namespace ostra::test {
namespace {

namespace fs = std::filesystem;

// What every region of a loaded preset computes when a note starts.
float StartEveryRegion(const SoundFontPreset& preset)
{
    // The total has no meaning of its own; adding every result into it forces the values and the
    // sample data to be read.
    float sum = 0.0f;
    SoundFontModel model;
    for (const SoundFontPresetRegion& p : preset.regions) {
        if (!p.instrument)
            continue;
        for (const SoundFontInstrumentRegion& r : p.instrument->regions) {
            // One model serves all pairs, so each pair has to go through Initialize again before
            // its controllers are set and its modulators run.
            model.Initialize(p, r);
            // The key is the preset region's lowest and the velocity the instrument region's
            // highest. Neither is checked against the other level's range, so pairs that a real
            // note would never select are computed too.
            model.SetGeneralControllerValue(SoundFontController::NoteOnKeyNumber, float(p.KeyLo()));
            model.SetGeneralControllerValue(SoundFontController::NoteOnVelocity, float(r.VelocityHi()));
            model.RunModulators();
            sum += model.InitialAttenuation() + model.VolEnvDecay() + model.Pan() + model.InitialFilterCutoff() +
                   float(model.SampleEnd() + model.SampleStartLoop() + model.SampleEndLoop() + model.RootKey());
            // Reads the last value, where a length larger than the stored data would show. The
            // length test keeps Length() - 1 from wrapping on an empty sample.
            if (const SoundFontSample* s = model.Sample(); s && s->Length() > 0)
                sum += s->Data()[s->Length() - 1];
        }
    }
    return sum;
}

// Opens the bank and plays it through; returns whether it opened.
bool Exercise(std::span<const uint8_t> bytes, size_t presetLimit = SIZE_MAX, size_t firstPreset = 0)
{
    SoundFontFile file;
    // A refused bank is an acceptable result for a mutated input; callers that need it to open
    // test the return value.
    if (!file.ParseBytes(bytes))
        return false;
    const auto names = file.PresetNames();
    EXPECT_EQ(names.size(), file.PresetBankAndIndices().size());
    // With no presets the loop body never runs, which also keeps the modulo below from dividing by
    // zero.
    for (size_t n = 0; n < std::min(presetLimit, names.size()); ++n) {
        // Wraps past the end of the list: three presets from 196 in a list of 197 are numbers 196,
        // 0 and 1.
        const std::string& name = names[(firstPreset + n) % names.size()];
        if (auto preset = file.LoadPresetByName(name)) {
            const float sum = StartEveryRegion(*preset);
            (void)sum;
        }
        // Checked after failed loads as well: a null preset must not leave the reader open either.
        EXPECT_FALSE(file.IsReaderOpen());
    }
    return true;
}

// Applies one to eight random edits inside [from, to), then now and then cuts the end off. An
// empty range leaves the bytes as they are, since to - 1 would not be a valid upper bound.
void Mutate(std::vector<uint8_t>& bytes, size_t from, size_t to, std::mt19937& random)
{
    if (to <= from)
        return;
    std::uniform_int_distribution<size_t> at(from, to - 1);
    const int edits = std::uniform_int_distribution<int>(1, 8)(random);
    // Zero, one and the values around the signed and unsigned limits of 8, 16 and 32 bits, where
    // sizes, counts and indices are most likely to overflow.
    static const uint32_t extremes[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (int e = 0; e < edits; ++e) {
        const size_t p = at(random);
        switch (random() % 4) {
        case 0: bytes[p] ^= uint8_t(1u << (random() % 8)); break;
        case 1: bytes[p] = uint8_t(random()); break;
        // Takes cases 2 and 3, so about half of the edits land here. The value is written low byte
        // first in two or four bytes and clipped at `to`: 0x8000 with width 2 becomes 00 80.
        default: {
            const uint32_t v = extremes[random() % std::size(extremes)];
            const size_t width = random() % 2 ? 2 : 4;
            for (size_t k = 0; k < width && p + k < to; ++k)
                bytes[p + k] = uint8_t(v >> (8 * k));
        }
        }
    }
    // About one call in 16 shortens the data to a length between `from` and the present size, both
    // included. The cut ignores `to`, so it can also remove bytes beyond the range being edited.
    if (random() % 16 == 0)
        bytes.resize(from + (random() % (bytes.size() - from + 1)));
}

std::vector<TestBank> TinyBanks()
{
    std::vector<TestBank> banks;
    TestBank plain = TestBank::OneNote(300);
    // Gives the second key zone a sample 1 of its own to refer to.
    plain.samples.push_back(plain.samples[0]);
    // The first zone names no sample and so acts as the global zone. Its second modulator has
    // destination -32768, which is 0x8000 in 16 bits: a link to modulator 0.
    plain.instruments[0].zones = {{{Gen(51, 1)}, {{0x0502, 48, 300, 0, 0}, {0x0002, -32768, 40, 0, 0}}},
                                  {{Range(43, 0, 63), Gen(54, 1), Gen(53, 0)}, {{0x0002, 8, 100, 0x0202, 2}}},
                                  {{Range(43, 64, 127), Gen(57, 1), Gen(53, 1)}, {}}};
    plain.presets[0].zones = {{{Gen(17, 100)}, {{0x000D, 6, 30, 0, 0}}}, {{Range(43, 20, 100), Gen(41, 0)}, {}}};
    plain.presets.push_back({"Drums", 128, 0, {{{Gen(41, 0)}, {}}}});
    banks.push_back(plain);
    TestBank unpadded = plain;
    unpadded.padOddChunks = false;
    unpadded.bankName = "Odd";
    banks.push_back(unpadded);
    TestBank deep = plain;
    deep.with24Bit = true;
    // Only the first sample gets low bytes; Build() writes zeros for the second.
    deep.samples[0].low.assign(300, 0x55);
    banks.push_back(deep);
    TestBank sf3 = plain;
    sf3.versionMajor = 3;
    std::vector<float> tone(2000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.4f * std::sin(float(i) * 0.07f);
    std::ostringstream ogg;
    VorbisFile::Save(tone, ogg, 22050, 64, 1, nullptr);
    const std::string oggBytes = ogg.str();
    sf3.samples[0].compressed = std::vector<uint8_t>(oggBytes.begin(), oggBytes.end());
    // Loop points of a compressed sample count decoded values from its own start, so 1900 lies
    // within the 2000 encoded above.
    sf3.samples[0].loopStart = 10;
    sf3.samples[0].loopEnd = 1900;
    // Three bytes that are no Ogg stream, so that a failing decode is covered even before any
    // mutation.
    sf3.samples[1].compressed = std::vector<uint8_t>{1, 2, 3};
    banks.push_back(sf3);
    return banks;
}

TEST(SoundFontFuzzTest, RegressionInputs)
{
    const fs::path folder = fs::path(OSTRA_SOURCE_DIR) / "tests/soundfont/regressions";
    // A checkout without the folder skips the test rather than failing it.
    if (!fs::exists(folder))
        GTEST_SKIP() << "no regression inputs";
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Exercise(bytes);
    }
}

TEST(SoundFontFuzzTest, MutatedTinyBanks)
{
    // The fixed seed repeats the same inputs on each run with the same standard library. One
    // generator serves all banks, so a changed bank or round count shifts every input after it.
    std::mt19937 random(20261227);
    for (const TestBank& bank : TinyBanks()) {
        const std::vector<uint8_t> original = bank.Build();
        // The unmutated bank must open, otherwise the rounds below would only test early refusal.
        ASSERT_TRUE(Exercise(original));
        for (int round = 0; round < 3000; ++round) {
            // A fresh copy per round keeps edits from piling up, so a failing round depends on its
            // own edits alone.
            std::vector<uint8_t> bytes = original;
            Mutate(bytes, 0, bytes.size(), random);
            testing::AllocationProbe probe;
            Exercise(bytes);
            // Decoded samples are at most twice the bank (16-bit values as
            // floats) or what a compressed stream of that size gives.
            EXPECT_LE(probe.Largest(), (size_t(1) << 20) + 64 * bytes.size()) << "round " << round;
        }
    }
}

TEST(SoundFontFuzzTest, MutatedInfoAndPresetDataOfTheBuiltInBank)
{
    auto resource = Resources::Find(SoundFontManager::BuiltInSoundFontResourceName);
    ASSERT_TRUE(resource.has_value());
    const std::vector<uint8_t> original(resource->begin(), resource->end());
    // The INFO list starts at 12; "pdta" is the last list.
    const auto riffSize = [&](size_t at) {
        // Little-endian. Each byte is widened before its shift, so a high top byte does not pass
        // through a signed int.
        return size_t(original[at]) | size_t(original[at + 1]) << 8 | size_t(original[at + 2]) << 16 |
               size_t(original[at + 3]) << 24;
    };
    // The list's code is at 12 and its size at 16; the size counts what follows those 8 bytes.
    const size_t infoEnd = 12 + 8 + riffSize(16);
    const std::string pdta = "pdta";
    // The type code stands 8 bytes into its list, after "LIST" and the size. Stepping back puts
    // both within reach of the edits.
    const size_t pdtaStart = size_t(std::search(original.begin(), original.end(), pdta.begin(), pdta.end()) -
                                    original.begin()) - 8;
    std::mt19937 random(4452);
    std::vector<uint8_t> bytes = original;
    for (int round = 0; round < 60; ++round) {
        std::copy(original.begin(), original.end(), bytes.begin());
        bytes.resize(original.size());
        // Rounds 0, 3, 6 and so on edit INFO, 20 of the 60; the others edit the preset data.
        const bool info = round % 3 == 0;
        Mutate(bytes, info ? 12 : pdtaStart, info ? infoEnd : bytes.size(), random);
        testing::AllocationProbe probe;
        // Decoding is the slow part: a few presets per round, every region.
        Exercise(bytes, 3, size_t(random() % 197));
        EXPECT_LE(probe.Largest(), size_t(SoundFontFile::MaxSampleValues) * sizeof(float) * 2) << "round " << round;
    }
}

} // namespace
} // namespace ostra::test
