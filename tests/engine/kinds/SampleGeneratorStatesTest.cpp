// The sample-playing kinds against the recording double: what each sends
// at a trigger and in which order, what it sends for a key no entry
// covers, the display position, the fade of a voice whose sample changed
// under it, and the data blocks kept alive while the native side may
// still read them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/kinds/NesDpcmGeneratorState.h"
#include "engine/kinds/NesPcmGeneratorState.h"
#include "engine/kinds/PcmGeneratorState.h"
#include "engine/kinds/YM2610SampleGeneratorState.h"
#include "generators/nes/NesDpcmSampleMapEntry.h"
#include "generators/samples/Dpcm1BitSampleData.h"
#include "model/base/Blob.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleMap.h"
#include "support/GeneratorKindsEnvironment.h"
#include "tests/engine/kinds/KindVoice.h"

namespace ostra::test {
namespace {

using Id = uint32_t;

// Plays mapped samples through the kinds listed in KindCases and checks what their states send to
// the native side. SineSample makes a converted 1 kHz sine, MapOf reaches the generator's key map,
// and a KindVoice holds the song, generator, state and voice and hands back the recorded calls.
// The tests share one order: build the sample, map it to a key, Start, Trigger, then look at the
// calls or the voice. The last two go on to edit or delete the sample while the voice is playing
// it.
Sample* SineSample(Project& project, HashName format, int32_t count, int32_t rate = 48000)
{
    std::vector<float> left(static_cast<size_t>(count));
    // At 48000 Hz one period is 48 frames, so frame 12 holds the first peak: 0.5 * sin(pi / 2) =
    // 0.5.
    for (int32_t i = 0; i < count; ++i)
        left[size_t(i)] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * i / rate));
    Sample* sample = project.CreateSample(
        "Sine", std::make_unique<PcmFloatSampleData>(true, rate, std::move(left), std::nullopt), "", "");
    sample->SetTargetFormat(format);
    sample->UpdateTargetData();
    return sample;
}

// The cast result is dereferenced unchecked, so the generator must implement ISampleMapGenerator
// and already have a map.
SampleMap& MapOf(Generator* generator)
{
    return *dynamic_cast<ISampleMapGenerator*>(generator)->SampleMap();
}

struct KindCase {
    HashName kind;
    HashName format;
    // Compared in order. The id of a data pointer comes first, except for the YM2610 kind, where
    // the format id precedes it.
    std::vector<Id> withEntry;
    std::vector<Id> withoutEntry;
};

const std::vector<KindCase>& KindCases()
{
    static const std::vector<KindCase> cases{
        {GeneratorType::Pcm, SampleFormat::PcmFloat,
         {OstraCore::PARAM_PCM_DATA_L, OstraCore::PARAM_PCM_DATA_R, OstraCore::PARAM_PCM_DATA_SAMPLE_RATE,
          OstraCore::PARAM_PCM_ROOT_FREQUENCY, OstraCore::PARAM_PCM_LOOP_START, OstraCore::PARAM_PCM_LOOP_END,
          OstraCore::PARAM_PCM_LOOP_MODE, OstraCore::PARAM_PCM_DATA_NUM_SAMPLES},
         {OstraCore::PARAM_PCM_DATA_L, OstraCore::PARAM_PCM_DATA_R}},
        {GeneratorType::NesDpcm, SampleFormat::Dpcm1Bit,
         {OstraCore::PARAM_NES_DPCM_SAMPLE_DATA, OstraCore::PARAM_NES_DPCM_SAMPLE_SIZE, OstraCore::PARAM_NES_DPCM_LOOP,
          OstraCore::PARAM_NES_DPCM_FREQ, OstraCore::PARAM_NES_DPCM_DAC},
         {OstraCore::PARAM_NES_DPCM_SAMPLE_DATA, OstraCore::PARAM_NES_DPCM_SAMPLE_SIZE}},
        {GeneratorType::NesPcm, SampleFormat::Pcm7Bit,
         {OstraCore::PARAM_NES_PCM_SAMPLE_DATA, OstraCore::PARAM_NES_PCM_SAMPLE_SIZE,
          OstraCore::PARAM_NES_PCM_SAMPLE_RATE, OstraCore::PARAM_NES_PCM_ROOT_FREQUENCY},
         {OstraCore::PARAM_NES_PCM_SAMPLE_DATA, OstraCore::PARAM_NES_PCM_SAMPLE_SIZE}},
        {GeneratorType::YM2610Sample, SampleFormat::AdpcmA,
         {OstraCore::PARAM_YM2610_SAMPLE_FORMAT, OstraCore::PARAM_YM2610_SAMPLE_DATA,
          OstraCore::PARAM_YM2610_SAMPLE_SIZE, OstraCore::PARAM_YM2610_SAMPLE_RATE,
          OstraCore::PARAM_YM2610_ROOT_FREQUENCY},
         {OstraCore::PARAM_YM2610_SAMPLE_DATA}},
    };
    return cases;
}

// Every id the kinds above send for their samples.
std::vector<Id> AllSampleIds()
{
    std::vector<Id> ids;
    for (const KindCase& c : KindCases())
        ids.insert(ids.end(), c.withEntry.begin(), c.withEntry.end());
    // These loop ids are in no expected list. Filtering for them too means that a loop value sent
    // for the unlooped samples of the first test would show up as an extra id.
    ids.push_back(OstraCore::PARAM_NES_PCM_LOOP_START);
    ids.push_back(OstraCore::PARAM_NES_PCM_LOOP_END);
    ids.push_back(OstraCore::PARAM_NES_PCM_LOOP_MODE);
    return ids;
}

TEST(SampleGeneratorStatesTest, EachKindSendsItsSampleInItsOrderAndNothingForAKeyOutsideTheMap)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.kind.ToString());
        KindVoice voice(c.kind);
        Sample* sample = SineSample(voice.song.project, c.format, 1000);
        MapOf(voice.generator).MapSample(60, sample);
        voice.Start();

        voice.Trigger(60);
        EXPECT_EQ(voice.Ids(AllSampleIds()), c.withEntry);
        // Picks an id that carries a data pointer: index 1 for the YM2610 kind, whose list opens
        // with the format, index 0 for the others.
        const CoreCall data = voice.Calls({c.withEntry[c.kind == GeneratorType::YM2610Sample ? 1 : 0]})[0];
        EXPECT_EQ(data.data, sample->PlaybackData()->DataPointerLeft());
        int32_t id = 0;
        float position = 1.0f;
        EXPECT_TRUE(voice.state->GetPlayingSamplePosition(id, position));
        EXPECT_EQ(id, sample->Id());

        // The list must match withoutEntry exactly, so it can only hold calls made since this
        // trigger; those for key 60 would make it longer.
        voice.Trigger(100);
        EXPECT_EQ(voice.Ids(AllSampleIds()), c.withoutEntry);
        for (const CoreCall& call : voice.Calls(c.withoutEntry)) {
            EXPECT_EQ(call.data, nullptr);
            EXPECT_EQ(call.value, 0.0f);
        }
        EXPECT_FALSE(voice.state->GetPlayingSamplePosition(id, position));
        // id still held the first sample's id from the query above, so -1 shows that a failed
        // query overwrites its outputs.
        EXPECT_EQ(id, -1);
        EXPECT_EQ(position, 0.0f);
    }
}

TEST(SampleGeneratorStatesTest, PcmValuesFollowTheSampleAndItsRootKey)
{
    struct Case {
        int32_t loopPoint;
        float loopMode;
    };
    // Without a loop point the state sends -1 as the loop start and mode 0; with one at 250 it
    // sends 250 and mode 1. The loop end is 1000, the sample's length, in both cases.
    for (const Case c : {Case{-1, 0.0f}, Case{250, 1.0f}}) {
        KindVoice voice(GeneratorType::Pcm);
        Sample* sample = SineSample(voice.song.project, SampleFormat::PcmFloat, 1000, 32000);
        if (c.loopPoint >= 0) {
            sample->SetLoopPoint(c.loopPoint);
            // The loop point is set on the sample but the expected value is read from its target
            // data, which therefore has to be rebuilt first.
            sample->UpdateTargetData();
        }
        MapOf(voice.generator).MapSample(57, sample);
        voice.Start();
        voice.Trigger(57);
        const auto value = [&](Id id) { return voice.Calls({id}).at(0).value; };
        EXPECT_EQ(value(OstraCore::PARAM_PCM_DATA_SAMPLE_RATE), 32000.0f);
        // Key 57 is an octave below key 69 (440 Hz): 440 * 2^((57 - 69) / 12) = 220.
        EXPECT_FLOAT_EQ(value(OstraCore::PARAM_PCM_ROOT_FREQUENCY), 220.0f);
        EXPECT_EQ(value(OstraCore::PARAM_PCM_LOOP_START), float(sample->TargetData()->LoopPoint()));
        EXPECT_EQ(value(OstraCore::PARAM_PCM_LOOP_START), float(c.loopPoint));
        EXPECT_EQ(value(OstraCore::PARAM_PCM_LOOP_MODE), c.loopMode);
        EXPECT_EQ(value(OstraCore::PARAM_PCM_LOOP_END), 1000.0f);
        EXPECT_EQ(value(OstraCore::PARAM_PCM_DATA_NUM_SAMPLES), 1000.0f);
    }
}

TEST(SampleGeneratorStatesTest, DpcmSendsTheEntryOrTheDataDacAndItsRateAndLoop)
{
    for (bool overrideDac : {false, true}) {
        KindVoice voice(GeneratorType::NesDpcm);
        Sample* sample = SineSample(voice.song.project, SampleFormat::Dpcm1Bit, 4000);
        auto& entry = static_cast<NesDpcmSampleMapEntry&>(*MapOf(voice.generator).MapSample(60, sample));
        entry.SetOverrideDac(overrideDac);
        // Set in both passes: with the override off, the stored 17 must be passed over for the
        // data's own initial value.
        entry.SetInitialDac(17);
        entry.SetLoop(true);
        entry.SetFrequencyIndex(9);
        voice.Start();
        voice.Trigger(60);
        const auto* data = static_cast<const Dpcm1BitSampleData*>(sample->PlaybackData());
        const auto value = [&](Id id) { return voice.Calls({id}).at(0).value; };
        EXPECT_EQ(value(OstraCore::PARAM_NES_DPCM_DAC), overrideDac ? 17.0f : float(data->DacInitialValue()));
        EXPECT_EQ(value(OstraCore::PARAM_NES_DPCM_SAMPLE_SIZE), float(data->DataSizeBytes()));
        EXPECT_EQ(value(OstraCore::PARAM_NES_DPCM_LOOP), 1.0f);
        EXPECT_EQ(value(OstraCore::PARAM_NES_DPCM_FREQ), 9.0f);
    }
}

TEST(SampleGeneratorStatesTest, AnAdpcmASampleSendsHalfItsSampleCountAndFormatZero)
{
    KindVoice voice(GeneratorType::YM2610Sample);
    Sample* sample = SineSample(voice.song.project, SampleFormat::AdpcmA, 1001);
    MapOf(voice.generator).MapSample(60, sample);
    voice.Start();
    voice.Trigger(60);
    // Taken from the converted data, since the conversion may not keep exactly 1001 samples; the
    // literal 500 is checked only if it did.
    const int32_t count = sample->PlaybackData()->NumSamples();
    // Two 4-bit samples share a byte, and integer division drops an odd last one: 1001 / 2 = 500.
    EXPECT_EQ(voice.Calls({OstraCore::PARAM_YM2610_SAMPLE_SIZE}).at(0).value, float(count / 2));
    EXPECT_EQ(voice.Calls({OstraCore::PARAM_YM2610_SAMPLE_FORMAT}).at(0).value, 0.0f);
    if (count == 1001) {
        EXPECT_EQ(voice.Calls({OstraCore::PARAM_YM2610_SAMPLE_SIZE}).at(0).value, 500.0f);
    }
}

TEST(SampleGeneratorStatesTest, AnEditedSampleFadesTheVoiceAndClearsItsPosition)
{
    KindVoice voice(GeneratorType::Pcm);
    Sample* sample = SineSample(voice.song.project, SampleFormat::PcmFloat, 48000);
    MapOf(voice.generator).MapSample(60, sample);
    voice.Start();
    voice.Trigger(60);
    voice.Update(3);
    EXPECT_FALSE(voice.voice->IsPendingKill());
    voice.voice->CheckForUserModifications(nullptr);
    EXPECT_FALSE(voice.voice->IsPendingKill());

    sample->SetVolumeAdjust(0.5f);
    sample->IncrementPlayerVersion();
    voice.voice->CheckForUserModifications(nullptr);
    // The timer stands at its full length, so the fade has begun but none of it has run; the
    // position is already cleared by then.
    EXPECT_FLOAT_EQ(voice.voice->KillTimer(), VoiceState::VoiceKillTime);
    int32_t id = 0;
    float position = 0.0f;
    EXPECT_FALSE(voice.state->GetPlayingSamplePosition(id, position));
    EXPECT_EQ(id, -1);
}

TEST(SampleGeneratorStatesTest, ADeletedSampleKeepsItsDataUntilTheNativeSideIsPointedElsewhere)
{
    KindVoice voice(GeneratorType::Pcm);
    Sample* older = SineSample(voice.song.project, SampleFormat::PcmFloat, 4800);
    Sample* newer = SineSample(voice.song.project, SampleFormat::PcmFloat, 4800);
    // Raising this version makes it the higher of the two, so taking the older sample away leaves
    // the highest version in the map as it was.
    newer->IncrementPlayerVersion();
    MapOf(voice.generator).MapSample(60, older);
    MapOf(voice.generator).MapSample(72, newer);
    voice.Start();
    voice.Trigger(60);
    // A weak pointer watches the block without keeping it alive, so expired() tells when the last
    // owner has let go.
    const std::weak_ptr<const Blob> played = older->PlaybackData()->DataBlockLeft();
    const void* pointer = older->PlaybackData()->DataPointerLeft();

    // Not the newest sample of the map: the map's versions do not move.
    voice.song.project.DeleteSample(older);
    voice.voice->CheckForUserModifications(nullptr);
    EXPECT_TRUE(voice.voice->IsPendingKill());
    // Stops the test if the block is gone, because the next line dereferences lock().
    ASSERT_FALSE(played.expired());
    EXPECT_EQ(played.lock()->Pointer(), pointer);

    // Key 72 points the native side at the newer sample, after which nothing may hold the old
    // block.
    voice.Trigger(72);
    EXPECT_TRUE(played.expired());
}

} // namespace
} // namespace ostra::test
