// Samples re-converted, edited and deleted on the UI thread while voices
// and previews play them on their stream threads. Run under the sanitizer
// build, any read of freed sample memory by a native generator shows; in
// every build the players must keep playing through it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/players/InstrumentPlayer.h"
#include "engine/players/SamplePlayer.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "model/samples/SampleMap.h"
#include "model/song/MasterChannel.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/VoiceTestSong.h"
#include "tests/engine/players/ManualStream.h"

namespace ostra {
namespace {

Sample* Tone(Project& project, HashName format)
{
    std::vector<float> tone(12000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * float(std::sin(2.0 * M_PI * 440.0 * double(i) / 48000.0));
    Sample* sample = project.CreateSample(
        "Tone", std::make_unique<PcmFloatSampleData>(true, 48000, std::move(tone), std::nullopt), "", "");
    sample->SetTargetFormat(format);
    sample->UpdateTargetData();
    return sample;
}

TEST(SampleLifetime, ReconvertingAndDeletingSamplesWhileTheyPlay)
{
    test::VoiceTestSong voice;
    voice.song.GetMasterChannel()->SetBpm(120.0f);
    voice.instrument->DeleteGenerator(voice.square);
    Generator* sampler = voice.instrument->CreateGenerator(GeneratorType::Pcm);
    SampleMap& map = *dynamic_cast<ISampleMapGenerator*>(sampler)->SampleMap();
    map.MapSample(69, Tone(voice.project, SampleFormat::PcmFloat))->Move(69, 12, 119);

    test::ManualStream notesStream;
    test::ManualStream previewStream;
    InstrumentPlayer notes(notesStream.stream.get(), 48000, false, false);
    SamplePlayer previews(&voice.project, previewStream.stream.get(), 48000);
    notes.Start(&voice.song);
    previews.Start();

    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop.load()) {
            notesStream.Feed(3);
            previewStream.Feed(3);
        }
    });

    for (int round = 0; round < 60; ++round) {
        notes.NoteOn(voice.channel, 60 + round % 12, 100.0f);
        Sample* playing = map.Entries().front()->Sample();
        previews.PlaySample(playing, round % 2 == 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        voice.project.LockPlayerWrite();
        if (round % 3 == 0) {
            // Re-conversion: new target data replaces the old blocks.
            playing->SetVolumeAdjust(0.5f + 0.01f * float(round));
            playing->UpdateTargetData();
            playing->IncrementPlayerVersion();
        } else {
            // Deletion, and a new sample in its place.
            voice.project.DeleteSample(playing);
            map.MapSample(69, Tone(voice.project, SampleFormat::PcmFloat))->Move(69, 12, 119);
            map.IncrementPlayerVersion();
        }
        voice.project.UnlockPlayerWrite();
        if (round % 10 == 9)
            notes.StopAllNotes(false);
    }
    stop = true;
    feeder.join();
    EXPECT_TRUE(notes.IsPlaying());
    EXPECT_TRUE(previews.IsPlaying());
    notes.Shutdown();
    previews.Shutdown();
    previews.Dispose();
}

} // namespace
} // namespace ostra
