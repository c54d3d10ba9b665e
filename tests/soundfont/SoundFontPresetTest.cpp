// How zones become regions: defaults, global zones, key ranges, modulator
// lists, the shared sample cache, and indices a bank gets wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soundfont/SoundFontFile.h"
#include "soundfont/SoundFontPreset.h"
#include "soundfont/SoundFontTestBank.h"

namespace ostra::test {
namespace {

using Type = SoundFontParameterType;

// Members are built in this order and destroyed in reverse: the bytes exist before the file parses
// them and go only after the file has gone.
struct LoadedBank {
    std::vector<uint8_t> bytes;
    SoundFontFile file;

    explicit LoadedBank(const TestBank& bank) : bytes(bank.Build()) { EXPECT_TRUE(file.ParseBytes(bytes)); }
    std::shared_ptr<SoundFontPreset> Load(const std::string& name = "Tone") { return file.LoadPresetByName(name); }
};

// Matches the default velocity modulator in everything but the amount, so the two count as
// identical when lists are merged.
TestModulator VelocityToAttenuation(int16_t amount) { return {0x0502, 48, amount, 0, 0}; }

TEST(SoundFontPresetTest, KeyRangesAndGlobalZones)
{
    TestBank bank = TestBank::OneNote();
    // Preset: a global zone with a coarse tune, a zone over keys 36..48, a
    // zone over every key.
    bank.presets[0].zones = {{{Gen(51, 2)}, {}}, {{Range(43, 36, 48), Gen(41, 0)}, {}}, {{Gen(41, 0)}, {}}};
    // Three zones give two regions. The first names no instrument, so it makes no region and
    // passes its coarse tune of 2 on to the others.
    LoadedBank loaded(bank);
    auto preset = loaded.Load();
    ASSERT_NE(preset, nullptr);
    ASSERT_EQ(preset->regions.size(), 2u);
    const auto& ranged = preset->regions[0];
    EXPECT_EQ(ranged.KeyLo(), 36);
    EXPECT_EQ(ranged.KeyHi(), 48);
    // Both ends of the range belong to it, and a zone without a velocity range accepts 0 to 127.
    EXPECT_FALSE(ranged.ContainsKey(35, 100));
    EXPECT_TRUE(ranged.ContainsKey(36, 100));
    EXPECT_TRUE(ranged.ContainsKey(48, 0));
    EXPECT_FALSE(ranged.ContainsKey(49, 100));
    EXPECT_TRUE(preset->regions[1].ContainsKey(0, 0));
    EXPECT_TRUE(preset->regions[1].ContainsKey(127, 127));
    for (const auto& region : preset->regions)
        EXPECT_EQ(region[Type::CoarseTune].Value(), 2);

    const auto& instrument = preset->regions[0].instrument->regions.at(0);
    // The bank sets none of the first four values, so they are the instrument level's defaults.
    // The sample mode of 1 comes from Gen(54, 1) in OneNote().
    EXPECT_EQ(instrument[Type::InitialFilterFc].Value(), 13500);
    EXPECT_EQ(instrument[Type::AttackVolEnv].Value(), -12000);
    EXPECT_EQ(instrument[Type::ScaleTuning].Value(), 100);
    EXPECT_EQ(instrument[Type::OverridingRootKey].Value(), -1);
    EXPECT_EQ(instrument[Type::SampleModes].Value(), 1);
    // The preset level only has ranges as defaults.
    EXPECT_EQ(preset->regions[1][Type::InitialFilterFc].Value(), 0);
}

TEST(SoundFontPresetTest, ZonesWithoutGeneratorsOrInstrumentMakeNoRegion)
{
    TestBank bank = TestBank::OneNote();
    // An empty zone after the one with the sample; the instrument must still have one region.
    bank.instruments[0].zones.push_back({{}, {}});
    // Only a global zone: the preset loads and is not null, but has nothing to play.
    bank.presets.push_back({"Empty", 0, 1, {{{Gen(51, 1)}, {}}}});
    LoadedBank loaded(bank);
    EXPECT_EQ(loaded.Load()->regions.at(0).instrument->regions.size(), 1u);
    auto empty = loaded.Load("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->regions.empty());
}

TEST(SoundFontPresetTest, ModulatorListsKeepTheLaterOfIdenticalOnesAndDropControllers)
{
    TestBank bank = TestBank::OneNote();
    const TestModulator controller{0x0081, 48, 100, 0, 0}; // MIDI CC 1
    // The first two differ only in amount, so 300 replaces 100 and also the default they both
    // match. The replacement keeps the default's place at the head of the list.
    bank.instruments[0].zones[0].modulators = {VelocityToAttenuation(100), VelocityToAttenuation(300), controller};
    bank.presets[0].zones[0].modulators = {controller, {0x000D, 6, 20, 0, 0}};
    LoadedBank loaded(bank);
    auto preset = loaded.Load();
    ASSERT_NE(preset, nullptr);
    const auto& region = preset->regions.at(0);
    const auto& modulators = region.instrument->regions.at(0).modulators;
    // The three defaults, the zone's velocity modulator replacing the first.
    ASSERT_EQ(modulators.size(), 3u);
    EXPECT_EQ(modulators[0].amount, 300);
    EXPECT_EQ(modulators[0].index, -1);
    EXPECT_EQ(modulators[1].amount, -2400);
    EXPECT_EQ(modulators[2].amount, 50);
    for (const auto& m : modulators)
        EXPECT_FALSE(m.source.IsMidiCc());
    // No defaults exist at the preset level: of the two modulators given, the controller is
    // dropped and one remains.
    ASSERT_EQ(region.modulators.size(), 1u);
    EXPECT_EQ(region.modulators[0].amount, 20);
}

TEST(SoundFontPresetTest, SamplesAreSharedWithinAPresetOnly)
{
    TestBank bank = TestBank::OneNote();
    // Two key ranges that both name sample 0, so the second region should find it already loaded.
    bank.instruments[0].zones = {{{Range(43, 0, 63), Gen(53, 0)}, {}}, {{Range(43, 64, 127), Gen(53, 0)}, {}}};
    bank.presets.push_back({"Other", 0, 1, bank.presets[0].zones});
    LoadedBank loaded(bank);
    auto preset = loaded.Load();
    auto other = loaded.Load("Other");
    ASSERT_NE(preset, nullptr);
    ASSERT_NE(other, nullptr);
    const auto& regions = preset->regions.at(0).instrument->regions;
    ASSERT_EQ(regions.size(), 2u);
    // Compares the pointers, not the values: both regions must hold the very same object.
    EXPECT_EQ(regions[0].sample, regions[1].sample);
    EXPECT_EQ(preset->samples.size(), 1u);
    // Both presets use the same instrument and sample, yet each load makes its own copy, so
    // letting go of one preset does not affect the other.
    EXPECT_NE(other->regions.at(0).instrument->regions.at(0).sample, regions[0].sample);
}

TEST(SoundFontPresetTest, OperatorsPastTheTableChangeNothing)
{
    TestBank bank = TestBank::OneNote();
    LoadedBank plainBank(bank);
    // Copied by value, since the loaded preset is a temporary that is gone after this statement.
    const auto plain = plainBank.Load()->regions.at(0).instrument->regions.at(0).parameters;
    // Put at the front because the sample generator has to stay last in its zone. Operator 61 is
    // the first one past the table.
    bank.instruments[0].zones[0].generators.insert(bank.instruments[0].zones[0].generators.begin(),
                                                   {Gen(61, 5), Gen(200, -7), Gen(0xFFFF, 1)});
    LoadedBank oddBank(bank);
    const auto odd = oddBank.Load()->regions.at(0).instrument->regions.at(0).parameters;
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(odd[i].Value(), plain[i].Value()) << i;
}

TEST(SoundFontPresetTest, IndicesOutsideTheHeadersMakeNoRegion)
{
    const struct {
        const char* what;
        uint16_t op;
        int16_t amount;
    } cases[] = {
        {"instrument past the headers", 41, 7},
        {"the terminal instrument", 41, 1},
        {"sample past the headers", 53, 9},
        {"the terminal sample", 53, 1},
    };
    // OneNote() has one instrument and one sample, so 0 is the only valid index and 1 is the
    // terminal record. A bad instrument costs the preset its region; a bad sample leaves the
    // preset region in place with an instrument that has none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestBank bank = TestBank::OneNote();
        if (c.op == 41)
            bank.presets[0].zones[0].generators = {Gen(41, c.amount)};
        else
            bank.instruments[0].zones[0].generators = {Gen(53, c.amount)};
        LoadedBank loaded(bank);
        auto preset = loaded.Load();
        ASSERT_NE(preset, nullptr);
        if (c.op == 41)
            EXPECT_TRUE(preset->regions.empty());
        else
            EXPECT_TRUE(preset->regions.at(0).instrument->regions.empty());
    }
}

TEST(SoundFontPresetTest, SampleRangesOutsideTheDataFailThePreset)
{
    TestBank bank = TestBank::OneNote();
    std::vector<uint8_t> bytes = bank.Build();
    // The sample header follows "shdr" + size; its end field is at +24.
    const std::string code = "shdr";
    // Offset of the chunk code. The 8 bytes of code and size come next, then the first record: 20
    // bytes of name and 4 of start before the end field.
    auto at = std::search(bytes.begin(), bytes.end(), code.begin(), code.end()) - bytes.begin();
    // The largest signed value, one that turns negative as a signed number, and a plausible one
    // that is still far past the 1046 values stored (1000 and the 46 zeros after them).
    for (uint32_t end : {0x7FFFFFFFu, 0x80000000u, 5000000u}) {
        std::vector<uint8_t> broken = bytes;
        for (int k = 0; k < 4; ++k)
            broken[size_t(at + 8 + 24 + k)] = uint8_t(end >> (8 * k));
        SoundFontFile file;
        // Opening succeeds because the range is checked only when a preset needs the sample.
        // Unlike a wrong index, it then fails the whole preset.
        ASSERT_TRUE(file.ParseBytes(broken));
        EXPECT_EQ(file.LoadPresetByName("Tone"), nullptr) << end;
        EXPECT_FALSE(file.IsReaderOpen());
    }
}

} // namespace
} // namespace ostra::test
