// The sample preview player on a real stream thread over a device fed by
// hand: eight voices and a ninth request dropped, a stop followed by a new
// preview, pass-through data playing the source, the end of a preview,
// and data that outlives the deletion of its sample.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/players/SamplePlayer.h"
#include "model/base/Blob.h"
#include "model/project/Project.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleFormat.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/RecordingCore.h"
#include "tests/engine/players/ManualStream.h"

namespace ostra {
namespace {

// Each test queues requests with PlaySample or StopAllSamples, lets the stream take them in with
// Feed, and then checks the calls recorded by the core or the player's own queries. Results read
// before a Feed would not yet show the queued requests. The player is declared last because its
// initializer uses the project and the stream, so it is also destroyed before them. Setup starts
// it for each test, and teardown shuts it down before disposing of it.
struct SamplePlayerTest : ::testing::Test {
    test::RecordingCore core;
    Project project{true};
    test::ManualStream manual;
    SamplePlayer player{&project, manual.stream.get(), 48000};

    void SetUp() override
    {
        player.Start();
        ASSERT_TRUE(player.IsPlaying());
    }
    void TearDown() override
    {
        player.Shutdown();
        player.Dispose();
    }

    // At 48000 Hz one period of the 1000 Hz tone is 48 samples, so a count of 48000 gives one
    // second and 480 gives 10 ms.
    Sample* Sine(int32_t count, HashName target = SampleFormat::PcmFloat)
    {
        std::vector<float> left(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            left[size_t(i)] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * i / 48000.0));
        Sample* sample = project.CreateSample(
            "Sine", std::make_unique<PcmFloatSampleData>(true, 48000, std::move(left), std::nullopt), "", "");
        sample->SetTargetFormat(target);
        sample->UpdateTargetData();
        return sample;
    }

    // Lists voices in call order and keeps repeats, so a voice activated twice since the last
    // Clear would appear twice; switching off is ignored.
    std::vector<int32_t> VoicesSwitchedOn()
    {
        std::vector<int32_t> voices;
        for (const test::CoreCall& call : core.Calls())
            if (call.op == "SetSynthVoiceActive" && call.value == 1.0f)
                voices.push_back(int32_t(call.id));
        return voices;
    }
};

TEST_F(SamplePlayerTest, NineQuickPreviewsUseTheEightVoicesAndTheNinthIsDropped)
{
    Sample* sample = Sine(48000);
    for (int i = 0; i < 9; ++i)
        player.PlaySample(sample, false);
    // Clearing after the requests leaves only what the following fill does in the log.
    core.Clear();
    ASSERT_TRUE(manual.Feed(2));
    EXPECT_EQ(VoicesSwitchedOn(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(player.AnySamplesPlaying());
    // Sixteen slots leave room for more than eight, so the array size cannot be what limits the
    // count.
    int32_t positions[16];
    EXPECT_EQ(player.GetPlayingSamplePositions(sample->Id(), positions), 8);
}

TEST_F(SamplePlayerTest, AStopBeforeTheNextFillEndsEveryPreviewThenTheNewOneTakesVoiceZero)
{
    Sample* sample = Sine(48000);
    player.PlaySample(sample, false);
    player.PlaySample(sample, false);
    ASSERT_TRUE(manual.Feed(2));
    player.StopAllSamples();
    // Queued after the stop but before any fill, so the stop must end the two earlier previews
    // without taking this one with it.
    player.PlaySample(sample, true);
    core.Clear();
    ASSERT_TRUE(manual.Feed(2));
    EXPECT_EQ(VoicesSwitchedOn(), (std::vector<int32_t>{0}));
    int32_t positions[4];
    // The source preview's positions are reported negated.
    ASSERT_EQ(player.GetPlayingSamplePositions(sample->Id(), positions), 1);
    // Zero is allowed because a preview still at its first sample has no sign to show.
    EXPECT_LE(positions[0], 0);
}

TEST_F(SamplePlayerTest, PassThroughDataPlaysTheSource)
{
    Sample* sample = Sine(4800);
    ASSERT_TRUE(sample->TargetData()->IsPassThrough());
    player.PlaySample(sample, false);
    core.Clear();
    ASSERT_TRUE(manual.Feed(2));
    // Stays null if the pointer is never sent; with several sends, the last one counts.
    const void* sent = nullptr;
    for (const test::CoreCall& call : core.Calls())
        if (call.op == "SetGeneratorParameterPointer" && call.id == OstraCore::PARAM_PREVIEW_SAMPLE_DATA_L)
            sent = call.data;
    EXPECT_EQ(sent, sample->SourceData()->DataPointerLeft());
}

TEST_F(SamplePlayerTest, AFinishedPreviewFreesItsVoiceAndTheRingShowsNothing)
{
    Sample* sample = Sine(480);
    player.PlaySample(sample, false);
    ASSERT_TRUE(manual.Feed(2));
    EXPECT_TRUE(player.AnySamplesPlaying());
    ASSERT_TRUE(manual.Feed(40));
    ASSERT_TRUE(manual.Feed(2));
    EXPECT_FALSE(player.AnySamplesPlaying());
}

TEST_F(SamplePlayerTest, APreviewKeepsItsDataWhenTheSampleIsDeleted)
{
    Sample* sample = Sine(48000);
    // A weak pointer adds no owner, so the block can only survive the deletion if something else
    // still holds it.
    const std::weak_ptr<const Blob> data = sample->SourceData()->DataBlockLeft();
    player.PlaySample(sample, true);
    project.DeleteSample(sample);
    ASSERT_TRUE(manual.Feed(4));
    EXPECT_FALSE(data.expired());
    EXPECT_TRUE(player.AnySamplesPlaying());
}

} // namespace
} // namespace ostra
