/*
 * Puts a sampler generator through creation, its parameter table, editing, and a save and load.
 * Generators come by two routes: through the instrument, which also supplies an envelope and a
 * sample map, or from the bare constructor, which leaves the map null until a load fills it. Edits
 * go in through ParameterInfo or the plain setters, and several are read back through the other
 * side. Saving and loading use the same project, because the loaded map has to find its samples
 * there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostracore/binding/OstraCore.h"
#include "generators/effects/FilterType.h"
#include "generators/pcm/PcmGenerator.h"
#include "generators/support/ChipKindTest.h"
#include "generators/support/ProjectRoundTrip.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "platform/formatters/StringFormatters.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using Params = PcmGeneratorParameters;

// The project and the instrument live in the base fixture, so each test starts with a fresh pair
// and fresh ids.
class PcmGeneratorTest : public testing::ChipKindTest {
protected:
    PcmGeneratorTest() : ChipKindTest("Drums") {}

    // This hides the base template of the same name, so the call has to be qualified. The base
    // casts without a check and relies on the Pcm kind really producing a PcmGenerator.
    PcmGenerator& Create() { return ChipKindTest::Create<PcmGenerator>(GeneratorType::Pcm); }

    std::vector<uint8_t> Save(PcmGenerator& generator) { return testing::SaveGenerator(project, generator); }
};

TEST_F(PcmGeneratorTest, NewSamplersHaveAnEnvelopeAndAnEmptyMapWhileLoadedOnesWait)
{
    PcmGenerator& created = Create();
    PcmGenerator loaded;
    // Both routes must agree on these values, so the defaults come from construction and not from
    // what the instrument adds afterwards.
    for (PcmGenerator* generator : {&created, &loaded}) {
        EXPECT_EQ(generator->FilterMode(), FilterType::Nop);
        EXPECT_FLOAT_EQ(generator->FilterFrequency(), 2000.0f);
        EXPECT_FLOAT_EQ(generator->FilterQ(), 1.0f);
        EXPECT_FLOAT_EQ(generator->Pan(), 0.0f);
        EXPECT_EQ(generator->TypeName(), GeneratorType::Pcm);
        EXPECT_EQ(generator->NativeType(), int32_t(OstraCore::TYPE_PCM));
    }
    // The size is asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(created.Envelopes().size(), 1u);
    EXPECT_EQ(created.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
    ASSERT_NE(created.SampleMap(), nullptr);
    EXPECT_TRUE(created.SampleMap()->Entries().empty());
    EXPECT_EQ(created.SampleMap()->Generator(), &created);
    // The map's id comes after the envelope's from the project's counter.
    EXPECT_EQ(created.SampleMap()->Id(), created.Envelopes()[0]->Id() + 1);
    // The instrument must be able to resolve the map by its id alone.
    EXPECT_EQ(instrument->FindSampleMap(created.SampleMap()->Id()), created.SampleMap());
    EXPECT_TRUE(loaded.Envelopes().empty());
    EXPECT_EQ(loaded.SampleMap(), nullptr);
}

TEST_F(PcmGeneratorTest, SampleMapTakesFloatPcmOnlyWithKeyRanges)
{
    const SampleMap& map = *Create().SampleMap();
    // Walking the whole name table means that a format added later is expected to be refused
    // unless this test is changed.
    for (HashName format : SampleFormat::Names)
        EXPECT_EQ(map.SupportsSampleFormat(format), format == SampleFormat::PcmFloat) << format.ToString();
    EXPECT_FALSE(map.SupportsMultipleFormats());
    EXPECT_TRUE(map.SupportsKeyRange(SampleFormat::PcmFloat));
    EXPECT_EQ(map.EntryParameters().Id(), HashName("PcmSampleMapEntry").hash);
    EXPECT_EQ(map.EntryParameters().Count(), 0);
    // One key gives a range of a single note: 64 becomes root, low and high key alike. A null
    // sample is accepted here.
    const auto entry = map.CreateEntry(64, nullptr);
    EXPECT_EQ(entry->RootKey(), 64);
    EXPECT_EQ(entry->LowKey(), 64);
    EXPECT_EQ(entry->HighKey(), 64);
    // Addresses are compared, so the entry has to share the map's parameter set and not hold an
    // equal copy.
    EXPECT_EQ(&entry->Parameters(), &map.EntryParameters());
}

TEST_F(PcmGeneratorTest, ParameterTableFollowsTheExpectedOrderAndValues)
{
    PcmGenerator& generator = Create();
    const ParameterSet& set = generator.Parameters();
    EXPECT_EQ(set.Id(), GeneratorType::Pcm.hash);
    // The position in the set is part of the expectation: entry i of the set must carry the hash
    // of name i.
    const std::vector<const char*> order{
        "Envelope",  "Volume", "Pan",       "EditSampleMap", "FilterMode", "FilterFreq", "FilterQ", "Transpose",
        "Tune",      "Group",  "BasePitch", "BlendMode",     "BlendAlpha", "PerNoteVelocity", "PerNoteTune",
        "PerNoteAfterTouch", "PerNoteGeneratorGroup", "PerNotePan"};
    // A longer set would make the loop below read past the end of the list, so a wrong count stops
    // the test here.
    ASSERT_EQ(set.Count(), int32_t(order.size()));
    for (int32_t i = 0; i < set.Count(); ++i)
        EXPECT_EQ(set[i].Id(), HashName(order[size_t(i)]).hash) << order[size_t(i)];

    // The value range and the grid range are separate: FilterFreq accepts 100 to 16000 while its
    // grid starts at 0, and FilterQ starts at 0.25 on a grid that also starts at 0.
    const struct {
        HashName id;
        ParameterType type;
        float defaultValue, min, max, gridMin, gridMax;
        uint32_t native;
        int32_t column;
        uint32_t flags;
        const StringFormatter* formatter;
    } own[] = {
        {Params::FilterMode, ParameterType::Integer, 0, 0, 4, 0, 4, OstraCore::PARAM_PCM_FILTER_TYPE, 0, 0,
         &StringFormatters::FloatFormatter0},
        {Params::FilterFreq, ParameterType::Float, 2000, 100, 16000, 0, 16000, OstraCore::PARAM_PCM_FILTER_FREQ, 1,
         30, &StringFormatters::FrequencyFormatter},
        {Params::FilterQ, ParameterType::Float, 1, 0.25f, 8, 0, 8, OstraCore::PARAM_PCM_FILTER_Q, 0, 6,
         &StringFormatters::ResonanceFormatter},
    };
    for (const auto& row : own) {
        SCOPED_TRACE(row.id.ToString());
        const ParameterInfo& info = *set.Find(row.id);
        EXPECT_EQ(info.Type(), row.type);
        EXPECT_FLOAT_EQ(info.DefaultValue().Float(), row.defaultValue);
        EXPECT_FLOAT_EQ(info.GetMinValue(&generator), row.min);
        EXPECT_FLOAT_EQ(info.GetMaxValue(&generator), row.max);
        EXPECT_FLOAT_EQ(info.GetGridMinValue(&generator), row.gridMin);
        EXPECT_FLOAT_EQ(info.GetGridMaxValue(&generator), row.gridMax);
        EXPECT_EQ(info.NativeParameter(), int32_t(row.native));
        EXPECT_EQ(info.Column(), row.column);
        EXPECT_EQ(uint32_t(info.Flags()), row.flags);
        EXPECT_EQ(info.Formatter(), row.formatter);
    }
    EXPECT_FLOAT_EQ(set.Find(Params::FilterFreq)->MajorGrid(), 1000.0f);
    EXPECT_FLOAT_EQ(set.Find(Params::FilterQ)->MinorGrid(), 0.25f);
    EXPECT_EQ(set.Find(Params::FilterMode)->GetListItems(&generator).size(), size_t(FilterType::Count));
    // Find answers null for an id that the set lacks, here one that belongs to other generator
    // kinds.
    EXPECT_EQ(set.Find(GeneratorParameters::BlipTrebleAtt), nullptr);
}

TEST_F(PcmGeneratorTest, FilterValuesAreStoredAsGivenAndEditableInEveryMode)
{
    PcmGenerator& generator = Create();
    // The parameter works in list indices while the generator keeps a filter name, so each step
    // below checks the translation in both directions.
    ParameterInfo& mode = Param(generator, Params::FilterMode);
    EXPECT_EQ(mode.GetValue(&generator), ParameterValue(int32_t(0)));
    for (int32_t index = 0; index < FilterType::Count; ++index) {
        mode.SetValue(&generator, index);
        EXPECT_EQ(generator.FilterMode(), FilterType::Names[index]);
        EXPECT_EQ(mode.GetValue(&generator), ParameterValue(index));
        EXPECT_TRUE(Param(generator, Params::FilterFreq).IsEditable(&generator));
        EXPECT_TRUE(Param(generator, Params::FilterQ).IsEditable(&generator));
    }
    // An index outside the list names no filter and changes nothing.
    mode.SetValue(&generator, int32_t(7));
    // The loop ended on the last index, 4, so finding Notch here shows that 7 was ignored and not
    // clamped or reset to 0.
    EXPECT_EQ(generator.FilterMode(), FilterType::Notch);
    // The direct setter does not check the name. An unlisted one is kept, and the parameter then
    // reports index -1.
    generator.SetFilterMode(HashName("Comb"));
    EXPECT_EQ(mode.GetValue(&generator), ParameterValue(int32_t(-1)));

    // The filter values are not clamped: 50 lies below the minimum of 100 and 12 above the maximum
    // of 8, yet both are stored. Pan is limited, so -3 becomes -1, and NaN also ends up as -1.
    const struct {
        HashName id;
        float input;
        float stored;
    } cases[] = {{Params::FilterFreq, 50.0f, 50.0f},
                 {Params::FilterQ, 12.0f, 12.0f},
                 {GeneratorParameters::Pan, -3.0f, -1.0f},
                 {GeneratorParameters::Pan, NAN, -1.0f}};
    for (const auto& c : cases) {
        Param(generator, c.id).SetValue(&generator, c.input);
        EXPECT_FLOAT_EQ(Param(generator, c.id).GetValue(&generator).Float(), c.stored) << c.id.ToString();
    }
}

TEST_F(PcmGeneratorTest, SaveAndLoadGiveAnEqualSamplerWithItsMap)
{
    PcmGenerator& original = Create();
    Sample* kick = project.CreateSample("Kick");
    Sample* snare = project.CreateSample("Snare");
    // Move takes root, low and high key, so kick covers 30 to 37 with its root at 36. Snare at 38
    // starts right above it and the ranges do not overlap.
    original.SampleMap()->MapSample(36, kick)->Move(36, 30, 37);
    original.SampleMap()->MapSample(38, snare);
    original.SetFilterMode(FilterType::Bandpass);
    original.SetFilterFrequency(3500.0f);
    original.SetFilterQ(2.0f);
    original.SetPan(0.25f);
    const auto bytes = Save(original);

    PcmGenerator loaded;
    // Loading into the same project lets the entries resolve to the very same Sample objects,
    // which the pointer comparisons below depend on.
    testing::LoadGenerator(project, bytes, loaded);
    EXPECT_EQ(loaded.FilterMode(), FilterType::Bandpass);
    EXPECT_FLOAT_EQ(loaded.FilterFrequency(), 3500.0f);
    EXPECT_FLOAT_EQ(loaded.FilterQ(), 2.0f);
    EXPECT_FLOAT_EQ(loaded.Pan(), 0.25f);
    ASSERT_NE(loaded.SampleMap(), nullptr);
    // The map keeps its saved id and does not draw a new one from the project's counter.
    EXPECT_EQ(loaded.SampleMap()->Id(), original.SampleMap()->Id());
    ASSERT_EQ(loaded.SampleMap()->Entries().size(), 2u);
    EXPECT_EQ(loaded.SampleMap()->Entries()[0]->Sample(), kick);
    EXPECT_EQ(loaded.SampleMap()->Entries()[0]->LowKey(), 30);
    EXPECT_EQ(loaded.SampleMap()->Entries()[1]->Sample(), snare);
    // Writing the loaded sampler again also covers state that has no check of its own above.
    EXPECT_EQ(Save(loaded), bytes);

    // A sampler made for loading can still be written, as one empty map.
    PcmGenerator blank;
    // The blank sampler's map is null at this point, so the writer has to cope with that. Reading
    // the bytes back yields a real map without entries, not null.
    const auto blankBytes = Save(blank);
    PcmGenerator reread;
    testing::LoadGenerator(project, blankBytes, reread);
    ASSERT_NE(reread.SampleMap(), nullptr);
    EXPECT_TRUE(reread.SampleMap()->Entries().empty());
}

} // namespace
} // namespace ostra
