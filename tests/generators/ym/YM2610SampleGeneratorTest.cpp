/*
 * Checks the YM2610 sample generator from its parameter table through to its saved form. The table
 * test reads the static parameter set alone, while the others create a generator inside a project,
 * which hands out ids and holds the samples that get mapped. GoogleTest builds a new fixture
 * object for each test, so no generator, id or sample carries over from one test to the next. The
 * last test fills a map, saves and reloads the project, and then searches the saved bytes for the
 * map's own serialized form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "generators/support/ParameterRows.h"
#include "generators/support/ProjectRoundTrip.h"
#include "generators/ym/YM2610SampleGenerator.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "platform/formatters/StringFormatters.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using namespace ostra::testing;
using C = OstraCore;

class YM2610SampleGeneratorTest : public ::testing::Test {
protected:
    // The static_cast is not checked at run time; it holds because the type requested here is
    // YM2610Sample. The instrument keeps the generator, so the reference must not outlive the
    // project.
    YM2610SampleGenerator& Create()
    {
        return static_cast<YM2610SampleGenerator&>(*instrument->CreateGenerator(GeneratorType::YM2610Sample));
    }

    // The wave is 200 points of a sine at half amplitude. The target format is what the tests care
    // about, since the map accepts some formats only and allows key ranges for just one of the two
    // it takes. The pointer is not the caller's to free.
    Sample* CreateSample(const char* name, HashName format)
    {
        std::vector<float> wave(200);
        for (size_t i = 0; i < wave.size(); ++i)
            wave[i] = 0.5f * std::sin(float(i) * 0.07f);
        Sample* sample =
            project.CreateSample(name, std::make_unique<PcmFloatSampleData>(true, 18518, wave, std::nullopt), {}, {});
        sample->SetTargetFormat(format);
        return sample;
    }

    // Must stay above instrument: members initialize in declaration order, and the instrument is
    // created from the project.
    Project project{true};
    Instrument* instrument = project.CreateInstrument("Drums");
};

TEST(YM2610ParametersTest, TableListsItsEntriesInOrder)
{
    ExpectTable(YM2610SampleGenerator::StaticParameters(), "YM2610Sample",
                Concat({{EnvelopeRow(0), VolumeRow(1),
                         {"HardPan", int32_t(0), -1, 1, Tab::General, 0, 0, C::PARAM_YM2610_PAN},
                         {"EditSampleMap", std::string(), NAN, NAN, Tab::General, 1}},
                        PitchRows(), BandLimitRows(0.56f, false), BlendAndPerNoteRows()}));
    const ParameterSet& set = YM2610SampleGenerator::StaticParameters();
    const ParameterInfo& pan = *set.Find(GeneratorParameters::HardPan);
    EXPECT_EQ(pan.Formatter(), &StringFormatters::PercentFormatter);
    EXPECT_FLOAT_EQ(set.Find(GeneratorParameters::Volume)->MinorGrid(), 0.1f);
    EXPECT_EQ(set.Find(GeneratorParameters::EditSampleMap)->CustomAction(), "SampleMapEditAction");
}

TEST_F(YM2610SampleGeneratorTest, NewGeneratorOwnsAnEmptyMapWithAProjectId)
{
    // The id is bracketed between two readings of the counter, which proves it came from this
    // project without fixing its exact value.
    const int32_t next = project.NextUniqueId();
    YM2610SampleGenerator& generator = Create();
    ASSERT_NE(generator.SampleMap(), nullptr);
    EXPECT_TRUE(generator.SampleMap()->Entries().empty());
    EXPECT_GE(generator.SampleMap()->Id(), next);
    EXPECT_LT(generator.SampleMap()->Id(), project.NextUniqueId());
    EXPECT_NE(generator.SampleMap()->Id(), generator.Id());
    EXPECT_EQ(generator.SampleMap()->Generator(), &generator);
    EXPECT_EQ(generator.YMHardPan(), 0);
    ASSERT_EQ(generator.Envelopes().size(), 1u);
    EXPECT_EQ(generator.Envelopes()[0]->TypeName(), EnvelopeType::Adsr);
    // Cooldown starts on although the table declares it off.
    EXPECT_EQ(generator.BlipBufferSettings(), BlipBufferSettings(true, 0.56f, 14000.0f, 16.0f));
    EXPECT_EQ(generator.NativeType(), int32_t(C::TYPE_YM2610_SAMPLE));

    // A default-constructed generator has neither map nor envelope, unlike one made through the
    // instrument, which receives both.
    YM2610SampleGenerator loading;
    EXPECT_EQ(loading.SampleMap(), nullptr);
    EXPECT_TRUE(loading.Envelopes().empty());
}

TEST_F(YM2610SampleGeneratorTest, MapTakesOnlyTheChipsFormatsAndPanClamps)
{
    YM2610SampleGenerator& generator = Create();
    const SampleMap& map = *generator.SampleMap();
    for (HashName format : {SampleFormat::PcmFloat, SampleFormat::Pcm7Bit, SampleFormat::Dpcm1Bit})
        EXPECT_FALSE(map.SupportsSampleFormat(format)) << format.ToString();
    EXPECT_TRUE(map.SupportsSampleFormat(SampleFormat::AdpcmA));
    EXPECT_TRUE(map.SupportsSampleFormat(SampleFormat::AdpcmB));
    EXPECT_TRUE(map.SupportsMultipleFormats());
    EXPECT_FALSE(map.SupportsKeyRange(SampleFormat::AdpcmA));
    EXPECT_TRUE(map.SupportsKeyRange(SampleFormat::AdpcmB));

    ParameterInfo& pan = *generator.Parameters().Find(GeneratorParameters::HardPan);
    // Out-of-range entries land on the nearest end, 4 on 1 and -9 on -1, while 1 and 0 pass
    // unchanged.
    for (auto [entered, stored] : {std::pair{4, 1}, {-9, -1}, {1, 1}, {0, 0}}) {
        pan.SetValue(&generator, int32_t(entered));
        EXPECT_EQ(generator.YMHardPan(), stored) << entered;
    }
}

TEST_F(YM2610SampleGeneratorTest, SavedMapComesBackOnceThoughTheFileHoldsItTwice)
{
    YM2610SampleGenerator& generator = Create();
    generator.SetYMHardPan(-1);
    SampleMap& map = *generator.SampleMap();
    map.MapSample(48, CreateSample("Kick", SampleFormat::AdpcmA));
    map.MapSample(50, CreateSample("Snare", SampleFormat::AdpcmA));
    // AdpcmB is the format that supports key ranges, so this entry alone is widened, to keys 55
    // through 70.
    map.MapSample(60, CreateSample("Bass", SampleFormat::AdpcmB))->Move(60, 55, 70);

    RoundTrip trip = SaveAndLoad(project);
    EXPECT_EQ(trip.resaved, trip.saved);
    // A cast to a reference throws when the loaded generator is of another kind, so the test fails
    // here and not on a null pointer later.
    const auto& loaded = dynamic_cast<const YM2610SampleGenerator&>(*trip.loaded->Instruments()[0]->Generators()[0]);
    EXPECT_EQ(loaded.YMHardPan(), -1);
    ASSERT_NE(loaded.SampleMap(), nullptr);
    EXPECT_EQ(loaded.SampleMap()->Id(), map.Id());
    EXPECT_EQ(loaded.SampleMap()->Generator(), &loaded);
    ASSERT_EQ(loaded.SampleMap()->Entries().size(), 3u);
    EXPECT_EQ(loaded.SampleMap()->Entries()[2]->LowKey(), 55);
    EXPECT_EQ(loaded.SampleMap()->Entries()[2]->HighKey(), 70);

    // Serializing the map by itself gives the byte pattern to look for in the whole file.
    ProjectSaveBuffer mapOnly(&project, ProjectBufferFlags::None);
    map.Serialize(mapOnly);
    const std::vector<uint8_t> copy = mapOnly.GetBuffer();
    auto first = std::search(trip.saved.begin(), trip.saved.end(), copy.begin(), copy.end());
    ASSERT_NE(first, trip.saved.end());
    // Two copies, one right after the other, and no third.
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), first + std::ptrdiff_t(copy.size())));
    // The search resumes after both copies, so any hit would be a third one.
    EXPECT_EQ(std::search(first + 2 * std::ptrdiff_t(copy.size()), trip.saved.end(), copy.begin(), copy.end()),
              trip.saved.end());
}

} // namespace
} // namespace ostra
