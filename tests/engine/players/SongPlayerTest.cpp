// The song player through a recording double of the sound engine: what it
// asks of the library in each frame, looping, mute and solo, and that the
// render runs outside the player lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "support/RecordingCore.h"
#include "engine/states/ChannelState.h"
#include "engine/players/SongPlayer.h"
#include "generators/effects/VolumeEffect.h"
#include "model/song/ChannelMask.h"
#include "model/song/ChannelType.h"
#include "model/instruments/EffectType.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/PianoRollPattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/MasterChannel.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AudioBufferQueue.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using test::CoreCall;
using test::RecordingCore;

// Marks in the call log where a frame takes the read lock and where, with
// the lock released, it starts rendering.
class MarkingSongPlayer : public SongPlayer {
public:
    explicit MarkingSongPlayer(RecordingCore& core) : SongPlayer(nullptr, 48000, false, false), core_(core) {}
    void BeginAudioFrame() override
    {
        SongPlayer::BeginAudioFrame();
        core_.Mark("FrameBegin");
    }
    // Plays `frames` audio frames through the fill callback; true once the
    // song has finished.
    bool Fill(int32_t wantedSampleFrames, int32_t* buffers = nullptr)
    {
        AudioBufferQueue queue;
        const bool finished = AudioBufferFillCallback(wantedSampleFrames, queue);
        if (buffers)
            *buffers = queue.Count();
        while (AlignedAudioBuffer* buffer = queue.Dequeue())
            buffer->Release();
        return finished;
    }

protected:
    FrameAudioData* GetFrameAudioData() override
    {
        core_.Mark("RenderBegin");
        return SongPlayer::GetFrameAudioData();
    }

private:
    RecordingCore& core_;
};

struct SongPlayerTest : ::testing::Test {
    RecordingCore core;
    Project project{true};
    Song* song = project.Songs().front().get();
    MarkingSongPlayer player{core};

    void SetUp() override { song->GetMasterChannel()->SetBpm(120.0f); }

    // An effect channel with a volume effect driven by a curve envelope.
    Channel* AddEffectChannel(const std::string& name, bool withEnvelope)
    {
        Channel* channel = song->CreateChannel(ChannelType::EffectChain, name);
        Effect* effect = channel->CreateEffect(EffectType::Volume);
        if (withEnvelope)
            effect->CreateEnvelope(EnvelopeType::CustomCurve,
                                   *effect->Parameters().Find(VolumeEffectParameters::Volume), false);
        return channel;
    }

    static std::vector<CoreCall> Only(const std::vector<CoreCall>& calls, const std::string& op, uint32_t id)
    {
        std::vector<CoreCall> found;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                     [&](const CoreCall& call) { return call.op == op && call.id == id; });
        return found;
    }
};

TEST_F(SongPlayerTest, EachFrameReadsTheModelThenRendersOnceThenReadsTheMeters)
{
    Channel* echo = AddEffectChannel("Echo", true);
    // A square lead sending into the effect channel, striking a note at once.
    Instrument* instrument = project.CreateInstrument("Lead");
    instrument->CreateGenerator(GeneratorType::Square);
    auto* lead = static_cast<InstrumentChannel*>(song->CreateChannel(ChannelType::Instrument, "Lead", instrument));
    lead->SetEffectSendChannelId(echo->Id());
    PianoRollTrack* track = lead->Tracks()[0]->AsPianoRoll();
    PianoRollPattern* pattern = track->CreatePianoRollPattern();
    track->CreatePatternInstance(pattern, 0, 1);
    pattern->CreateNote(69, 0, 96);
    player.BeginPlaySong(song);
    const std::vector<CoreCall> setup = core.Calls();
    ASSERT_FALSE(setup.empty());
    EXPECT_EQ(setup.front().op, "CreateAudioSystem");
    auto position = [&](const std::string& op, uint32_t id = 0) {
        return std::find_if(setup.begin(), setup.end(),
                            [&](const CoreCall& c) { return c.op == op && (id == 0 || c.id == id); }) -
               setup.begin();
    };
    const auto master = position("GetMasterEffectChain");
    const auto chain = position("CreateEffectChain");
    const auto effect = position("CreateEffect", OstraCore::TYPE_VOLUME);
    ASSERT_LT(effect, std::ptrdiff_t(setup.size()));
    EXPECT_LT(master, chain);
    EXPECT_LT(chain, effect);
    EXPECT_LT(position("SetAudioSystemParameter", OstraCore::PARAM_SYSTEM_HIGH_PASS_FREQ), std::ptrdiff_t(setup.size()));
    // It reads the meters after every frame, so its system keeps them.
    EXPECT_EQ(position("SetAudioSystemParameter", OstraCore::PARAM_SYSTEM_METERS), std::ptrdiff_t(setup.size()));
    // The effect channel's chain feeds the master chain.
    const OcEffectChain* masterChain = OstraCore::GetMasterEffectChain(player.AudioSystem());
    EXPECT_EQ(setup[size_t(chain)].target, masterChain);

    core.Clear();
    int32_t buffers = 0;
    ASSERT_FALSE(player.Fill(33, &buffers));  // 33 sample frames need 2 audio frames
    EXPECT_EQ(buffers, 2);
    ASSERT_FALSE(player.Fill(32 * 8, &buffers));
    EXPECT_EQ(buffers, 8);

    // Split the log into frames and check the order inside each.
    const std::vector<CoreCall> calls = core.Calls();
    std::vector<std::vector<CoreCall>> frames;
    for (const CoreCall& call : calls) {
        if (call.op == "FrameBegin")
            frames.emplace_back();
        ASSERT_FALSE(frames.empty()) << call.op << " before the first frame";
        frames.back().push_back(call);
    }
    ASSERT_EQ(frames.size(), 10u);
    std::vector<float> envelopeValues;
    int32_t triggers = 0;
    for (const auto& frame : frames) {
        auto renderBegin = std::find_if(frame.begin(), frame.end(), [](const CoreCall& c) { return c.op == "RenderBegin"; });
        ASSERT_NE(renderBegin, frame.end());
        // Under the lock: the model's values and voices go to the library,
        // nothing renders and no meter is read.
        for (auto it = frame.begin() + 1; it != renderBegin; ++it) {
            EXPECT_NE(it->op, "RenderAudioSystem");
            EXPECT_NE(it->op, "GetRenderableParameter");
            if (it->op == "SetEffectParameter" && it->id == OstraCore::PARAM_VOL_VOLUME)
                envelopeValues.push_back(it->value);
            if (it->op == "SetSynthVoiceParameter" && it->id == OstraCore::PARAM_VOICE_TRIGGER)
                ++triggers;
        }
        // Outside it: one render, then one meter read per channel.
        ASSERT_GE(frame.end() - renderBegin, 2);
        EXPECT_EQ((renderBegin + 1)->op, "RenderAudioSystem");
        std::vector<std::string> after;
        for (auto it = renderBegin + 2; it != frame.end(); ++it)
            after.push_back(it->op + (it->id == OstraCore::PARAM_MIX_METER_RMS ? " rms" : ""));
        EXPECT_EQ(after, std::vector<std::string>(3, "GetRenderableParameter rms"));
    }
    // The envelope drives the effect's volume at every model update; the
    // note starts its voice once, in the first frame.
    EXPECT_EQ(envelopeValues.size(), frames.size());
    EXPECT_EQ(triggers, 1);
    const auto& first = frames.front();
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const CoreCall& c) {
        return c.op == "SetSynthVoiceParameter" && c.id == OstraCore::PARAM_VOICE_TRIGGER;
    }));
}

TEST_F(SongPlayerTest, MuteAndSoloSwitchTheChannelOutputOnlyWhenTheMaskChanges)
{
    Channel* first = AddEffectChannel("First", false);
    Channel* second = AddEffectChannel("Second", false);
    player.BeginPlaySong(song);
    const void* firstChain = player.FindChannelState(first)->NativeEffectChain();
    const void* secondChain = player.FindChannelState(second)->NativeEffectChain();
    auto enableCalls = [&] {
        std::vector<std::pair<const void*, float>> found;
        for (const CoreCall& call : Only(core.Calls(), "SetRenderableParameter", OstraCore::PARAM_MIX_ENABLED))
            found.emplace_back(call.target, call.value);
        core.Clear();
        return found;
    };
    using Calls = std::vector<std::pair<const void*, float>>;

    ChannelMask mask(true);
    mask.Set(first->IndexInSong(), false);  // mute the first
    player.SetChannelMask(mask);
    core.Clear();
    player.Fill(32 * 4);
    EXPECT_EQ(enableCalls(), (Calls{{firstChain, 0.0f}}));

    ChannelMask solo(false);  // solo the first: only its bit and the master's
    solo.Set(first->IndexInSong(), true);
    solo.Set(song->GetMasterChannel()->IndexInSong(), true);
    player.SetChannelMask(solo);
    player.Fill(32 * 4);
    EXPECT_EQ(enableCalls(), (Calls{{firstChain, 1.0f}, {secondChain, 0.0f}}));
    player.Fill(32 * 4);
    EXPECT_TRUE(enableCalls().empty());
}

TEST_F(SongPlayerTest, PlaybackLoopsAtTheLoopPointAndEndsWithoutOne)
{
    song->SetLengthInBars(2);
    song->SetLoopPoint(1);
    player.BeginPlaySong(song);
    const int32_t endTick = song->GetBarStartInTicks(2);
    const int32_t loopTick = song->GetBarStartInTicks(1);
    int32_t maxTick = 0;
    int32_t loops = 0;
    int32_t previous = 0;
    for (int frame = 0; frame < 40000 && loops < 2; ++frame) {
        ASSERT_FALSE(player.Fill(32));
        const int32_t tick = player.PlayPositionTick();
        maxTick = std::max(maxTick, tick);
        if (tick < previous) {
            EXPECT_EQ(tick, loopTick);
            ++loops;
        }
        previous = tick;
    }
    EXPECT_EQ(loops, 2);
    // The position read after a frame may already stand on the end tick,
    // which the next frame turns into the loop jump.
    EXPECT_GE(maxTick, endTick - 1);
    EXPECT_LE(maxTick, endTick);

    song->SetLoopPoint(-1);
    player.BeginPlaySong(song);
    int32_t frames = 0;
    while (!player.Fill(32))
        ASSERT_LT(++frames, 40000);
    EXPECT_GE(player.PlayPositionTick(), endTick - 1);
}

TEST_F(SongPlayerTest, TheRenderIsNotHeldUpByAWriterOfTheModel)
{
    AddEffectChannel("Echo", true);
    player.BeginPlaySong(song);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread writer;
    std::atomic<bool> writerHeldLockDuringRender{false};
    core.onRender = [&] {
        if (writer.joinable())
            return;
        std::promise<void> locked;
        std::future<void> lockedFuture = locked.get_future();
        writer = std::thread([&, released, locked = std::move(locked)]() mutable {
            project.LockPlayerWrite();
            locked.set_value();
            released.wait();
            project.UnlockPlayerWrite();
        });
        // Only a frame that has let go of the read side lets the writer in.
        writerHeldLockDuringRender = lockedFuture.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    };
    player.Fill(32);
    EXPECT_TRUE(writerHeldLockDuringRender);
    release.set_value();
    writer.join();
    core.onRender = nullptr;
    // The next frame takes the read side again once the writer is done.
    EXPECT_FALSE(player.Fill(32));
}

TEST_F(SongPlayerTest, WithoutAStreamStartDoesNothingAndTheCursorStaysAtTheStartTick)
{
    player.SetStartTick(960);
    player.Start(song);
    EXPECT_EQ(player.AudioSystem(), nullptr);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.DisplayPlayPositionTick(), 960);
    EXPECT_FALSE(player.AnyNonZeroChannelMeter());
}

} // namespace
} // namespace ostra
