// A warm fill of the song player allocates nothing with automation lanes,
// a stepped tempo track, arpeggios and sample voices in the song.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/players/SongPlayer.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/MasterChannel.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AudioBufferQueue.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/VoiceTestSong.h"

// The counters of the allocation probe (support/AllocationProbe.h, whose
// replacement of operator new lives in another file of this program).
namespace ostra::testing::allocation_probe {
// Builds a looping song that uses the listed features together, plays it until the player is warm,
// and then arms the probe for further fills. The player has no stream, so its fills run on the
// test's own thread, and that is the thread whose counters are set and read. The variables are
// inline so that the files defining them share one instance per thread, which requires the
// definitions to stay identical.
inline thread_local bool armed = false;
inline thread_local std::size_t largest = 0;
} // namespace ostra::testing::allocation_probe

namespace ostra {
namespace {

// Plays the part of the stream: the queue's reference to each buffer passes to the caller on
// Dequeue, so each one has to be released here.
void Fill(SongPlayer& player, int32_t wanted)
{
    AudioBufferQueue queue;
    player.AudioBufferFillCallback(wanted, queue);
    while (AlignedAudioBuffer* buffer = queue.Dequeue())
        buffer->Release();
}

TEST(FeatureAllocation, AWarmFillWithLanesTempoArpeggiosAndSamplesAllocatesNothing)
{
    test::VoiceTestSong voice;
    voice.song.SetLoopPoint(0);
    voice.SquareEnvelope(1.0f, 0.05f);
    MasterChannel& master = *voice.song.GetMasterChannel();
    master.SetBpm(120.0f);

    AutomationTrack* tempo = master.CreateAutomationTrack(master, *master.Parameters().Find(MasterChannelParameters::Bpm));
    // Without interpolation the tempo jumps from 120 to 150 at tick 768, the start of the third
    // bar of 384 ticks.
    tempo->SetInterpolate(false);
    AutomationPattern* steps = tempo->CreateAutomationPattern();
    steps->AddVertex(0, 120.0f);
    steps->AddVertex(768, 150.0f);
    tempo->CreatePatternInstance(steps, 0, 4);
    AutomationTrack* volume =
        voice.channel->CreateAutomationTrack(*voice.channel, *voice.channel->Parameters().Find(ChannelParameters::Volume));
    AutomationPattern* swell = volume->CreateAutomationPattern();
    swell->AddVertex(0, 0.2f);
    swell->AddVertex(700, 1.0f);
    volume->CreatePatternInstance(swell, 0, 4);

    Generator* sampler = voice.instrument->CreateGenerator(GeneratorType::Pcm);
    std::vector<float> tone(4800, 0.25f);
    Sample* sample = voice.project.CreateSample(
        "Tone", std::make_unique<PcmFloatSampleData>(true, 48000, std::move(tone), std::nullopt), "", "");
    dynamic_cast<ISampleMapGenerator*>(sampler)->SampleMap()->MapSample(60, sample)->Move(60, 12, 119);

    // Sixteen rounds fill four bars. Each starts a three-note arpeggio chord and, 48 ticks later,
    // a plain note that overlaps it; its key climbs from 48 to 59 and wraps, so the last round at
    // tick 1440 gives 48 + 15 % 12 = 51.
    for (int32_t tick = 0; tick < 4 * 384; tick += 96) {
        for (int32_t value : {60, 64, 67})
            voice.AddNote(value, tick, 90)->SetArpeggio(true);
        voice.AddNote(48 + tick / 96 % 12, tick + 48, 40);
    }
    voice.channel->SetArpeggioFrequencyQuarterNotes(Rational(1, 8));

    SongPlayer player(nullptr, 48000, false, false);
    player.BeginPlaySong(&voice.song);
    // 4500 fills of 128 samples are 12 seconds, while four bars take 4 seconds at 120 plus 3.2 at
    // 150.
    for (int i = 0; i < 3 * 1500; ++i)  // more than a full pass through the song and into the loop
        Fill(player, 32 * 4);
#if !defined(__SANITIZE_ADDRESS__)
    // Cleared before arming, so that nothing counted earlier remains. The probe is disarmed before
    // the EXPECT, whose own failure message could allocate.
    ostra::testing::allocation_probe::largest = 0;
    ostra::testing::allocation_probe::armed = true;
    for (int i = 0; i < 1500; ++i)
        Fill(player, 32 * 4);
    ostra::testing::allocation_probe::armed = false;
    EXPECT_EQ(ostra::testing::allocation_probe::largest, 0u);
#endif
}

} // namespace
} // namespace ostra
