/*
 * Builds one project with twelve generator kinds, saves it to bytes, loads it and compares the
 * result in two ways: the second save must give the same bytes, and chosen values must match those
 * set before. Add puts each generator in an instrument of its own, so the order of the Add calls
 * decides the index that Loaded needs later. A new kind therefore belongs at the end, or the
 * indexes after it have to move.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "generators/gameboy/GameBoyNoiseGenerator.h"
#include "generators/gameboy/GameBoySquareGenerator.h"
#include "generators/gameboy/GameBoyWaveGenerator.h"
#include "generators/nes/NesDpcmGenerator.h"
#include "generators/nes/NesNoiseGenerator.h"
#include "generators/nes/NesPcmGenerator.h"
#include "generators/nes/NesSquareGenerator.h"
#include "generators/nes/NesTriangleGenerator.h"
#include "generators/wavetable/WaveTableGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "generators/oscillators/SineGenerator.h"
#include "generators/oscillators/SquareGenerator.h"
#include "generators/oscillators/TriangleGenerator.h"
#include "model/samples/WaveTable.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

// Makes a new instrument on each call, named after the kind. The cast is unchecked, so T has to be
// the class that belongs to the kind.
template <typename T>
T& Add(Project& project, HashName kind)
{
    return static_cast<T&>(*project.CreateInstrument(kind.ToString())->CreateGenerator(kind));
}

// Picks the first generator of the instrument. The cast to a reference throws std::bad_cast when
// the loader built another class, so a wrong kind fails the test instead of being read as T.
template <typename T>
const T& Loaded(const Project& project, size_t instrument)
{
    return dynamic_cast<const T&>(*project.Instruments()[instrument]->Generators()[0]);
}

// One instrument per kind, each with values away from its defaults, saved,
// loaded and saved again.
TEST(KindsProjectRoundTrip, EveryKindLoadsBackEqualAndSavesTheSameBytes)
{
    Project project(true);
    Sample* dpcmSample = project.CreateSample("Kick");
    // The target format has to fit the map that will use the sample: 1-bit DPCM for the DPCM
    // generator, 7-bit PCM for the other one.
    dpcmSample->SetTargetFormat(SampleFormat::Dpcm1Bit);
    Sample* pcmSample = project.CreateSample("Voice");
    pcmSample->SetTargetFormat(SampleFormat::Pcm7Bit);

    auto& gbSquare = Add<GameBoySquareGenerator>(project, GeneratorType::GameBoySquare);
    gbSquare.SetDuty(1);
    gbSquare.SetGameBoyHardPan(-1);
    gbSquare.BlipBufferSettings().SetBassFrequency(40.0f);
    auto& gbNoise = Add<GameBoyNoiseGenerator>(project, GeneratorType::GameBoyNoise);
    gbNoise.SetNarrowWidth(true);
    gbNoise.SetOctaveOffset(2);
    auto& gbWave = Add<GameBoyWaveGenerator>(project, GeneratorType::GameBoyWave);
    // Changes a single value inside the wave, so a shifted or truncated table shows up on reload;
    // 9 fits the four-bit range of 0 to 15.
    gbWave.WaveTableSet()->Table0()->Span()[5] = 9;
    gbWave.WaveTableSet()->Table0()->MarkCustomPreset();
    auto& nesSquare = Add<NesSquareGenerator>(project, GeneratorType::NesSquare);
    nesSquare.SetDuty(3);
    nesSquare.SetPreventPop(false);
    Add<NesTriangleGenerator>(project, GeneratorType::NesTriangle).SetTranspose(12.0f);
    Add<NesNoiseGenerator>(project, GeneratorType::NesNoise).SetMode(NesNoiseMode::MetallicShort);
    auto& dpcm = Add<NesDpcmGenerator>(project, GeneratorType::NesDpcm);
    // The map hands out its general entry type, and the rate, loop and DAC values exist just on
    // the DPCM entry, hence the cast.
    auto& entry = static_cast<NesDpcmSampleMapEntry&>(*dpcm.SampleMap()->MapSample(40, dpcmSample));
    entry.SetFrequencyIndex(7);
    entry.SetLoop(true);
    entry.SetOverrideDac(true);
    entry.SetInitialDac(100);
    auto& pcm = Add<NesPcmGenerator>(project, GeneratorType::NesPcm);
    // The arguments are root, low and high key: the root stays at 60 and the entry now covers keys
    // 50 to 70.
    pcm.SampleMap()->MapSample(60, pcmSample)->Move(60, 50, 70);
    auto& waves = Add<WaveTableGenerator>(project, GeneratorType::WaveTable);
    waves.SetPan(-0.5f);
    // Five bits differ from the fixed four of the Game Boy set, which shows that the depth of this
    // set is read from the file.
    waves.WaveTableSet()->SetBitDepth(5);
    waves.WaveTableSet()->SetWaveCount(0, 3);
    Add<SquareGenerator>(project, GeneratorType::Square).SetDuty(0.25f);
    Add<TriangleGenerator>(project, GeneratorType::Triangle).SetSteps(4);
    Add<SineGenerator>(project, GeneratorType::Sine).SetInverted(true);

    const auto bytes = ProjectFile::SaveToBytes(project);
    std::string error;
    auto loaded = ProjectFile::Load(std::span<const uint8_t>(bytes), "/a.osp", "a.osp", error);
    ASSERT_NE(loaded, nullptr) << error;
    // Equal bytes show that loading changed nothing that gets written, ids and order included. A
    // value missing from both saves would go unnoticed, which is why single values are checked as
    // well.
    EXPECT_EQ(ProjectFile::SaveToBytes(*loaded), bytes);

    // Index 0 is the first instrument added; the numbers below follow the Add calls up to 11 for
    // the sine.
    const auto& gbSquareLoaded = Loaded<GameBoySquareGenerator>(*loaded, 0);
    EXPECT_EQ(gbSquareLoaded.Duty(), 1);
    EXPECT_EQ(gbSquareLoaded.GameBoyHardPan(), -1);
    EXPECT_FLOAT_EQ(gbSquareLoaded.BlipBufferSettings().BassFrequency(), 40.0f);
    EXPECT_EQ(gbSquareLoaded.Envelopes().size(), 1u);
    EXPECT_TRUE(Loaded<GameBoyNoiseGenerator>(*loaded, 1).NarrowWidth());
    EXPECT_EQ(Loaded<GameBoyNoiseGenerator>(*loaded, 1).OctaveOffset(), 2);
    const auto& gbWaveLoaded = Loaded<GameBoyWaveGenerator>(*loaded, 2);
    ASSERT_NE(gbWaveLoaded.WaveTableSet(), nullptr);
    EXPECT_EQ(gbWaveLoaded.WaveTableSet()->Id(), gbWave.WaveTableSet()->Id());
    // The link back must lead to the generator in the loaded project, not to the one the set was
    // saved from.
    EXPECT_EQ(gbWaveLoaded.WaveTableSet()->Generator(), &gbWaveLoaded);
    EXPECT_EQ(gbWaveLoaded.WaveTableSet()->Table0()->Span()[5], 9);
    EXPECT_EQ(gbWaveLoaded.WaveTableSet()->BitDepth(), 4);
    // The project's lookup by id must find the very object the generator owns, not an equal copy.
    EXPECT_EQ(loaded->FindWaveTableSet(gbWave.WaveTableSet()->Id()), gbWaveLoaded.WaveTableSet());
    EXPECT_EQ(Loaded<NesSquareGenerator>(*loaded, 3).Duty(), 3);
    EXPECT_FALSE(Loaded<NesSquareGenerator>(*loaded, 3).PreventPop());
    EXPECT_FLOAT_EQ(Loaded<NesTriangleGenerator>(*loaded, 4).Transpose(), 12.0f);
    EXPECT_EQ(Loaded<NesNoiseGenerator>(*loaded, 5).Mode(), NesNoiseMode::MetallicShort);
    const SampleMap& dpcmMap = *Loaded<NesDpcmGenerator>(*loaded, 6).SampleMap();
    ASSERT_EQ(dpcmMap.Entries().size(), 1u);
    const auto& entryLoaded = static_cast<const NesDpcmSampleMapEntry&>(*dpcmMap.Entries()[0]);
    // The entry has to be joined again to the sample object of the loaded project, so pointers are
    // compared and not names.
    EXPECT_EQ(entryLoaded.Sample(), loaded->FindSample("Kick"));
    EXPECT_EQ(entryLoaded.RootKey(), 40);
    EXPECT_EQ(entryLoaded.FrequencyIndex(), 7);
    EXPECT_TRUE(entryLoaded.Loop());
    EXPECT_TRUE(entryLoaded.OverrideDac());
    EXPECT_EQ(entryLoaded.InitialDac(), 100);
    EXPECT_EQ(dpcmMap.Generator(), &Loaded<NesDpcmGenerator>(*loaded, 6));
    const SampleMap& pcmMap = *Loaded<NesPcmGenerator>(*loaded, 7).SampleMap();
    ASSERT_EQ(pcmMap.Entries().size(), 1u);
    // Key 55 is not the root key 60, so it finds the entry only if the range 50 to 70 survived and
    // range lookup is on.
    EXPECT_EQ(pcmMap.GetEntry(55, true)->Sample(), loaded->FindSample("Voice"));
    const auto& wavesLoaded = Loaded<WaveTableGenerator>(*loaded, 8);
    EXPECT_FLOAT_EQ(wavesLoaded.Pan(), -0.5f);
    EXPECT_EQ(wavesLoaded.WaveTableSet()->BitDepth(), 5);
    EXPECT_EQ(wavesLoaded.WaveTableSet()->GetWaveCount(0), 3);
    EXPECT_FLOAT_EQ(Loaded<SquareGenerator>(*loaded, 9).Duty(), 0.25f);
    EXPECT_EQ(Loaded<TriangleGenerator>(*loaded, 10).Steps(), 4);
    EXPECT_TRUE(Loaded<SineGenerator>(*loaded, 11).Inverted());

    // Ids handed out after the load never reuse an owned id.
    const int32_t next = loaded->GenerateUniqueId();
    EXPECT_GT(next, gbWave.WaveTableSet()->Table0()->Id());
    EXPECT_GT(next, pcm.SampleMap()->Id());
}

} // namespace
} // namespace ostra
