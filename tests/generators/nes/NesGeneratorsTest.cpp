/*
 * Exercises the five NES generator kinds together with the DPCM rate table and the sample maps.
 * The fixture's project owns the generators and samples, and a sample's target format decides
 * which map accepts it. The tests move from creation and text formatting through key lookup and
 * entry values to a save and reload that repairs numbers outside their range. Setters and
 * parameters are used in turn, because several limits apply just on load or just to one of these
 * routes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/nes/NesDpcmGenerator.h"
#include "generators/nes/NesDpcmSampleRate.h"
#include "generators/nes/NesNoiseGenerator.h"
#include "generators/nes/NesPcmGenerator.h"
#include "generators/nes/NesSquareGenerator.h"
#include "generators/nes/NesTriangleGenerator.h"
#include "generators/support/ChipKindTest.h"
#include "support/EnglishTexts.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

class NesGeneratorsTest : public testing::ChipKindTest {
protected:
    // Labels are compared as text in most of the fixture's tests, so the texts are loaded before
    // each of them.
    NesGeneratorsTest() : ChipKindTest("Chip") { testing::LoadEnglishTexts(); }

    // Sets the target format at once, since a new sample has to match the map it will be put in:
    // Dpcm1Bit for the DPCM map, Pcm7Bit for the PCM map.
    Sample* NewSample(const char* name, HashName format)
    {
        Sample* sample = project.CreateSample(name);
        sample->SetTargetFormat(format);
        return sample;
    }
};

TEST_F(NesGeneratorsTest, BothConstructorsGiveTheKindsInitialValues)
{
    // The two flags tell what a newly added generator brings along: square and noise an envelope,
    // DPCM and PCM a sample map, the triangle neither.
    struct Case {
        HashName kind;
        uint32_t native;
        bool envelope;
        bool sampleMap;
    };
    const Case cases[] = {{GeneratorType::NesSquare, OstraCore::TYPE_NES_SQUARE, true, false},
                          {GeneratorType::NesTriangle, OstraCore::TYPE_NES_TRIANGLE, false, false},
                          {GeneratorType::NesNoise, OstraCore::TYPE_NES_NOISE, true, false},
                          {GeneratorType::NesDpcm, OstraCore::TYPE_NES_DPCM, false, true},
                          {GeneratorType::NesPcm, OstraCore::TYPE_NES_PCM, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(GeneratorType::GetLocalizedNameForName(c.kind, false).Value() + c.kind.ToString());
        Generator& added = *instrument->CreateGenerator(c.kind);
        const auto loading = GeneratorType::CreateForLoading(c.kind);
        // The values that belong to the class itself must be the same whether a user adds the
        // generator or the loader creates it.
        for (Generator* generator : {&added, loading.get()}) {
            EXPECT_EQ(generator->TypeName(), c.kind);
            EXPECT_EQ(uint32_t(generator->NativeType()), c.native);
            // The DPCM parameter set is the exception: its id is the hash of the 1-bit sample
            // format, while the other kinds use the hash of their own name.
            EXPECT_EQ(generator->Parameters().Id(), c.kind == GeneratorType::NesDpcm ? SampleFormat::Dpcm1Bit.hash
                                                                                    : c.kind.hash);
            // The reference cast throws if a kind does not derive from the NES base, so it checks
            // the class as well as the filter settings.
            EXPECT_EQ(dynamic_cast<NesGeneratorBase&>(*generator).BlipBufferSettings(),
                      BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
        }
        // Only a generator the user adds gets its envelope and its map.
        ASSERT_EQ(added.Envelopes().size(), c.envelope ? 1u : 0u);
        if (c.envelope) {
            EXPECT_EQ(added.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
            EXPECT_EQ(added.Envelopes()[0]->Parameter()->Id(), GeneratorParameters::Envelope.hash);
        }
        EXPECT_TRUE(loading->Envelopes().empty());
        // The pointer cast gives null for kinds without a map, so the result itself answers
        // whether the generator owns one. It is compared with the table before it is used.
        const auto* owner = dynamic_cast<const ISampleMapGenerator*>(&added);
        ASSERT_EQ(owner != nullptr, c.sampleMap);
        if (owner) {
            ASSERT_NE(owner->SampleMap(), nullptr);
            EXPECT_TRUE(owner->SampleMap()->Entries().empty());
            EXPECT_EQ(owner->SampleMap()->Generator(), &added);
            // Ids are handed out in rising order, so the map gets its id after its generator.
            EXPECT_GT(owner->SampleMap()->Id(), added.Id());
            // The loader's generator has the interface but no map yet, whereas an added one starts
            // with an empty map.
            EXPECT_EQ(dynamic_cast<const ISampleMapGenerator&>(*loading).SampleMap(), nullptr);
        }
    }
    auto& square = Create<NesSquareGenerator>(GeneratorType::NesSquare);
    EXPECT_EQ(square.Duty(), 2);
    EXPECT_TRUE(square.PreventPop());
    EXPECT_EQ(Create<NesNoiseGenerator>(GeneratorType::NesNoise).Mode(), NesNoiseMode::Normal);
    // The triangle has a fixed volume.
    auto& triangle = Create<NesTriangleGenerator>(GeneratorType::NesTriangle);
    // Find gives null for an unknown id, so these lines show that the parameters are absent and
    // not merely hidden.
    EXPECT_EQ(triangle.Parameters().Find(GeneratorParameters::Envelope), nullptr);
    EXPECT_EQ(triangle.Parameters().Find(GeneratorParameters::Volume), nullptr);
}

TEST_F(NesGeneratorsTest, ChipFormattersShowLabelsAndEditTheIndex)
{
    auto& square = Create<NesSquareGenerator>(GeneratorType::NesSquare);
    auto& noise = Create<NesNoiseGenerator>(GeneratorType::NesNoise);
    ParameterInfo& duty = Param(square, NesSquareGeneratorParameters::Duty);
    ParameterInfo& mode = Param(noise, NesNoiseGeneratorParameters::Mode);
    struct Case {
        const ParameterInfo* info;
        float value;
        StringFormatMode mode;
        std::string expected;
    };
    // With equal names the cases for modes 1 and 2 would pass even if the formatter mixed them up.
    ASSERT_NE(NesNoiseMode::LocalizedNames[1].Value(), NesNoiseMode::LocalizedNames[2].Value());
    // The value is rounded to an index first: 1.49 becomes 1 and 2.5 becomes 3. Display and Grid
    // then look up a label, and an index without one, such as 7 or -1, is printed as a number.
    // Edit skips the lookup and gives the index, so the user types 3 and not -25%.
    const Case cases[] = {
        {&duty, 0, StringFormatMode::Display, "12.5%"},
        {&duty, 1, StringFormatMode::Grid, "25%"},
        {&duty, 2, StringFormatMode::Display, "50%"},
        {&duty, 3, StringFormatMode::Display, "-25%"},
        {&duty, 3, StringFormatMode::Edit, "3"},
        {&duty, 2.5f, StringFormatMode::Display, "-25%"}, // halves round away from zero
        {&duty, 1.49f, StringFormatMode::Edit, "1"},
        {&duty, 7, StringFormatMode::Display, "7"}, // no label: the number
        {&duty, -1, StringFormatMode::Grid, "-1"},
        {&mode, 0, StringFormatMode::Display, NesNoiseMode::LocalizedNames[0].Value()},
        {&mode, 1, StringFormatMode::Display, NesNoiseMode::LocalizedNames[1].Value()},
        {&mode, 2, StringFormatMode::Grid, NesNoiseMode::LocalizedShortNames[2].Value()},
        {&mode, 2, StringFormatMode::Edit, "2"},
        {&mode, 3, StringFormatMode::Display, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.info->Format(ParameterValue(c.value), c.mode), c.expected) << c.value << " " << int(c.mode);

    // The setters store what they are given.
    duty.SetValue(&square, ParameterValue(int32_t(3)));
    EXPECT_EQ(square.Duty(), 3);
    EXPECT_EQ(duty.GetValueString(&square), "-25%");
    // A float written to the integer mode is rounded, not cut off: 1.5 is stored as 2.
    mode.SetValue(&noise, ParameterValue(1.5f));
    EXPECT_EQ(noise.Mode(), 2);
    Param(square, NesSquareGeneratorParameters::PreventPop).SetValue(&square, false);
    EXPECT_FALSE(square.PreventPop());
}

// Checks the rate table against two sources, the written rates and the clock divided by each
// period, then rebuilds each label from the rate and compares the text.
TEST(NesDpcmSampleRateTest, SixteenRatesOfTheCpuClockWithTheirLabels)
{
    // CPU clock cycles per output bit, from slowest to fastest. A shorter period means a higher
    // rate: 1789772.7 / 428 is about 4181.71 Hz and 1789772.7 / 54 about 33143.94 Hz.
    const int periods[16] = {428, 380, 340, 320, 286, 254, 226, 214, 190, 160, 142, 128, 106, 84, 72, 54};
    const float rates[16] = {4181.71f,  4709.93f,  5264.04f,  5593.04f,  6257.95f,  7046.35f,
                                  7919.35f,  8363.42f,  9419.86f,  11186.08f, 12604.04f, 13982.60f,
                                  16884.65f, 21306.82f, 24857.96f, 33143.95f};
    testing::LoadEnglishTexts();
    ASSERT_FALSE(NesDpcmSampleRate::HzLabel.Value().empty());
    const auto& labels = NesDpcmSampleRate::GetLocalizedFrequencyStrings();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(NesDpcmSampleRate::Frequencies[size_t(i)], rates[i]);
        // The tolerance covers the rounding of the stored rates: the last one is 33143.95, about
        // 0.011 above the computed value.
        EXPECT_NEAR(NesDpcmSampleRate::Frequencies[size_t(i)], 1789772.7 / periods[i], 0.015);
        // Distance in semitones from the fastest rate, so index 15 gives 0 and the others are
        // negative: 12 * log2(4181.71 / 33143.95) is about -35.8.
        const double semitones = 12.0 * std::log2(rates[i] / rates[15]);
        char expected[64];
        // The sign is printed apart from the absolute value, because a zero distance must read
        // +0.0 while the lower rates carry a minus.
        std::snprintf(expected, sizeof expected, "%.1f %s (%s%.1f Semi)", rates[i],
                      NesDpcmSampleRate::HzLabel.Value().c_str(), i == 15 ? "+" : "-", std::fabs(semitones));
        EXPECT_EQ(labels[size_t(i)], expected);
        EXPECT_EQ(NesDpcmSampleRate::GetLocalizedFrequencyString(i), labels[size_t(i)]);
    }
    // Shows .9 and not .95 rounded up to 34144.0, because the nearest float to 33143.95 lies
    // slightly below it, at about 33143.949.
    EXPECT_EQ(labels[15], "33143.9 " + NesDpcmSampleRate::HzLabel.Value() + " (+0.0 Semi)");
    EXPECT_EQ(labels[0], "4181.7 " + NesDpcmSampleRate::HzLabel.Value() + " (-35.8 Semi)");
    // A stored index outside the table shows the nearest rate.
    EXPECT_EQ(NesDpcmSampleRate::GetLocalizedFrequencyString(99), labels[15]);
    EXPECT_EQ(NesDpcmSampleRate::GetLocalizedFrequencyString(-3), labels[0]);
}

TEST_F(NesGeneratorsTest, SampleMapsAcceptTheirFormatAndLookUpEveryKey)
{
    auto& dpcmGenerator = Create<NesDpcmGenerator>(GeneratorType::NesDpcm);
    auto& pcmGenerator = Create<NesPcmGenerator>(GeneratorType::NesPcm);
    SampleMap& dpcm = *dpcmGenerator.SampleMap();
    SampleMap& pcm = *pcmGenerator.SampleMap();
    // Goes through the complete list of formats, so each map must refuse all but its own. Key
    // range support, in contrast, depends on the map and gives the same answer for each format.
    for (HashName format : SampleFormat::Names) {
        EXPECT_EQ(dpcm.SupportsSampleFormat(format), format == SampleFormat::Dpcm1Bit) << format.ToString();
        EXPECT_EQ(pcm.SupportsSampleFormat(format), format == SampleFormat::Pcm7Bit) << format.ToString();
        EXPECT_FALSE(dpcm.SupportsKeyRange(format));
        EXPECT_TRUE(pcm.SupportsKeyRange(format));
    }
    EXPECT_FALSE(dpcm.SupportsMultipleFormats());
    EXPECT_FALSE(pcm.SupportsMultipleFormats());
    // Addresses are compared because each map must hand out the one shared parameter set of its
    // entry class.
    EXPECT_EQ(&dpcm.EntryParameters(), &NesDpcmSampleMapEntry::StaticParameters());
    EXPECT_EQ(&pcm.EntryParameters(), &NesPcmSampleMapEntry::StaticParameters());

    // Two entries per map, each widened over a range of keys.
    Sample* kick = NewSample("Kick", SampleFormat::Dpcm1Bit);
    Sample* snare = NewSample("Snare", SampleFormat::Dpcm1Bit);
    Sample* bass = NewSample("Bass", SampleFormat::Pcm7Bit);
    Sample* lead = NewSample("Lead", SampleFormat::Pcm7Bit);
    // An entry is mapped to a single key first and then widened with root, low and high key. The
    // higher key is mapped before the lower one, so the lookup cannot lean on the order of
    // insertion.
    dpcm.MapSample(60, snare)->Move(60, 50, 70);
    dpcm.MapSample(36, kick)->Move(36, 30, 40);
    // The bass ends at 47 and the lead starts at 48, so the two ranges meet without a gap or an
    // overlap.
    pcm.MapSample(36, bass)->Move(36, 12, 47);
    pcm.MapSample(60, lead)->Move(60, 48, 119);
    // Each map must create its own entry class, which is what the unchecked casts to
    // NesDpcmSampleMapEntry elsewhere rely on.
    EXPECT_NE(dynamic_cast<NesDpcmSampleMapEntry*>(dpcm.Entries()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<NesPcmSampleMapEntry*>(pcm.Entries()[0].get()), nullptr);
    for (int32_t key = SampleMap::MinKey; key <= SampleMap::MaxKey; ++key) {
        SCOPED_TRACE(key);
        // DPCM samples cannot be transposed: only their own key plays them.
        Sample* dpcmExpected = key == 36 ? kick : key == 60 ? snare : nullptr;
        // Asking for ranges makes no difference to the DPCM map: key 55 lies within 50 to 70 and
        // still finds nothing.
        for (bool ranges : {false, true}) {
            const SampleMapEntry* entry = dpcm.GetEntry(key, ranges);
            EXPECT_EQ(entry ? entry->Sample() : nullptr, dpcmExpected);
        }
        // Without ranges just the root key matches, so 36 gives the bass, 60 the lead and the keys
        // around them null.
        const SampleMapEntry* exact = pcm.GetEntry(key, false);
        EXPECT_EQ(exact ? exact->Sample() : nullptr, key == 36 ? bass : key == 60 ? lead : nullptr);
        const SampleMapEntry* ranged = pcm.GetEntry(key, true);
        // The two ranges cover the whole keyboard, so a null result is an error, and the next line
        // would dereference it.
        ASSERT_NE(ranged, nullptr);
        EXPECT_EQ(ranged->Sample(), key < 48 ? bass : lead);
    }
}

TEST_F(NesGeneratorsTest, DpcmEntryValuesDescriptionAndDacRule)
{
    Sample* kick = NewSample("Kick", SampleFormat::Dpcm1Bit);
    auto& generator = Create<NesDpcmGenerator>(GeneratorType::NesDpcm);
    auto& entry = static_cast<NesDpcmSampleMapEntry&>(*generator.SampleMap()->MapSample(48, kick));
    // A new entry starts at index 15, the fastest of the sixteen rates.
    EXPECT_EQ(entry.FrequencyIndex(), 15);
    EXPECT_FALSE(entry.Loop());
    EXPECT_FALSE(entry.OverrideDac());
    EXPECT_EQ(entry.InitialDac(), 64);
    EXPECT_EQ(entry.RootKey(), 48);
    // Low and high key equal the root at first, so the entry covers a single key until it is
    // moved.
    EXPECT_EQ(entry.LowKey(), 48);
    EXPECT_EQ(entry.HighKey(), 48);

    // The expected text is put together from the same labels the entry uses, so the test checks
    // order and punctuation and not a translation.
    const std::string rate = NesDpcmSampleRate::GetLocalizedFrequencyString(15);
    const std::string base = "Kick " + NesDpcmSampleMapEntry::FrequencyLabel.Value() + ":" + rate;
    EXPECT_EQ(entry.GetLocalizedDescription(false), base);
    EXPECT_EQ(entry.GetLocalizedDescription(true),
              base + " (" + SampleFormat::GetLocalizedNameForName(SampleFormat::Dpcm1Bit).Value() + ")");

    const ParameterSet& set = entry.Parameters();
    ParameterInfo& dac = *set.Find(NesDpcmSampleMapEntryParameters::InitialDac);
    // Whether the start level can be edited depends on the entry at the time of asking: locked
    // while OverrideDac is off, open once it is set. The same ParameterInfo gives both answers.
    EXPECT_FALSE(dac.IsEditable(&entry));
    set.Find(NesDpcmSampleMapEntryParameters::OverrideDac)->SetValue(&entry, true);
    EXPECT_TRUE(dac.IsEditable(&entry));
    // The parameter keeps eight bits and does not clamp: 300 - 256 = 44.
    dac.SetValue(&entry, ParameterValue(int32_t(300)));
    EXPECT_EQ(entry.InitialDac(), 44); // the low byte
    EXPECT_EQ(dac.GetValue(&entry), ParameterValue(int32_t(44)));
    set.Find(NesDpcmSampleMapEntryParameters::Loop)->SetValue(&entry, true);
    set.Find(NesDpcmSampleMapEntryParameters::Frequency)->SetValue(&entry, ParameterValue(int32_t(3)));
    EXPECT_EQ(entry.FrequencyIndex(), 3);
    // The DAC and loop parts appear just when their flags are set. The first description had
    // neither, this one has the DAC value before the loop label.
    EXPECT_EQ(entry.GetLocalizedDescription(false),
              "Kick " + NesDpcmSampleMapEntry::FrequencyLabel.Value() + ":" +
                  NesDpcmSampleRate::GetLocalizedFrequencyString(3) + " " + NesDpcmSampleMapEntry::DacLabel.Value() +
                  ":44 " + NesDpcmSampleMapEntry::LoopLabel.Value());
}

// A damaged file may hold any number; what indexes the chip's tables, and
// the keys of the maps, come back inside their ranges.
TEST_F(NesGeneratorsTest, LoadedIndexesAndKeysAreBroughtIntoRange)
{
    // The order of these four calls gives the indexes 0 to 3 used on the loaded instrument further
    // down.
    auto& square = Create<NesSquareGenerator>(GeneratorType::NesSquare);
    auto& noise = Create<NesNoiseGenerator>(GeneratorType::NesNoise);
    auto& dpcm = Create<NesDpcmGenerator>(GeneratorType::NesDpcm);
    auto& pcm = Create<NesPcmGenerator>(GeneratorType::NesPcm);
    square.SetDuty(9);
    noise.SetMode(-4);
    auto& high = static_cast<NesDpcmSampleMapEntry&>(
        *dpcm.SampleMap()->MapSample(60, NewSample("High", SampleFormat::Dpcm1Bit)));
    high.SetFrequencyIndex(40);
    // 200 fits into a byte and so passes the low-byte rule, but it exceeds the 7-bit limit of 127
    // that loading applies.
    high.SetInitialDac(200);
    auto& low = static_cast<NesDpcmSampleMapEntry&>(
        *dpcm.SampleMap()->MapSample(30, NewSample("Low", SampleFormat::Dpcm1Bit)));
    low.SetFrequencyIndex(-2);
    // Root, low and high key are all below the lowest key 12, so the three should meet there after
    // the load.
    low.Move(3, -5, 3);
    // Root 200 and high key 300 are too large while the low key 90 is valid, which shows that each
    // key is limited by itself.
    pcm.SampleMap()->MapSample(100, NewSample("Pcm", SampleFormat::Pcm7Bit))->Move(200, 90, 300);

    std::string error;
    const auto bytes = ProjectFile::SaveToBytes(project);
    auto loaded = ProjectFile::Load(std::span<const uint8_t>(bytes), "/a.osp", "a.osp", error);
    ASSERT_NE(loaded, nullptr) << error;
    const auto& generators = loaded->Instruments()[0]->Generators();
    // Too large goes to the last index and too small to the first: duty 9 becomes 3 and mode -4
    // becomes 0.
    EXPECT_EQ(static_cast<NesSquareGenerator&>(*generators[0]).Duty(), 3);
    EXPECT_EQ(static_cast<NesNoiseGenerator&>(*generators[1]).Mode(), 0);
    const auto& dpcmEntries = dynamic_cast<ISampleMapGenerator&>(*generators[2]).SampleMap()->Entries();
    // Repair must keep both entries, not drop the ones with bad values.
    ASSERT_EQ(dpcmEntries.size(), 2u);
    // The entry named Low was mapped second but comes first here, since the loaded entries are in
    // key order and its key 12 lies below 60.
    const auto& lowLoaded = static_cast<const NesDpcmSampleMapEntry&>(*dpcmEntries[0]);
    const auto& highLoaded = static_cast<const NesDpcmSampleMapEntry&>(*dpcmEntries[1]);
    EXPECT_EQ(lowLoaded.FrequencyIndex(), 0);
    EXPECT_EQ(lowLoaded.RootKey(), 12);
    EXPECT_EQ(lowLoaded.LowKey(), 12);
    EXPECT_EQ(lowLoaded.HighKey(), 12);
    EXPECT_EQ(highLoaded.FrequencyIndex(), 15);
    EXPECT_EQ(highLoaded.InitialDac(), 127);
    const SampleMapEntry& pcmLoaded = *dynamic_cast<ISampleMapGenerator&>(*generators[3]).SampleMap()->Entries()[0];
    EXPECT_EQ(pcmLoaded.RootKey(), 119);
    // The valid low key is left alone, while root and high key are pulled down to 119, so the
    // range stays ordered from low to high.
    EXPECT_EQ(pcmLoaded.LowKey(), 90);
    EXPECT_EQ(pcmLoaded.HighKey(), 119);
}

} // namespace
} // namespace ostra
