// Channel states in a playing song: which channels get a native chain,
// what an edit of the effect list rebuilds, and where the master's tempo
// comes from.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/RecordingCore.h"
#include "engine/players/BasePlayer.h"
#include "engine/states/ChannelState.h"
#include "engine/states/MasterChannelState.h"
#include "generators/effects/VolumeEffect.h"
#include "model/song/ChannelType.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/song/MasterChannel.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using test::CoreCall;
using test::RecordingCore;

struct ChannelStateTest : ::testing::Test {
    // Declared before player, so it is in place before the player is made and outlives it.
    RecordingCore core;
    Project project{true};
    Song* song = project.Songs().front().get();
    BasePlayer player{48000};

    // Two of the tests edit the song while it plays and expect the next audio frame to pick the
    // edit up.
    void SetUp() override { player.SetMonitorUserModifications(true); }

    // An id of 0 matches calls with any id, so this cannot count the calls made with id 0 alone.
    size_t Count(const std::string& op, uint32_t id = 0)
    {
        const auto calls = core.Calls();
        return size_t(std::count_if(calls.begin(), calls.end(),
                                    [&](const CoreCall& c) { return c.op == op && (id == 0 || c.id == id); }));
    }
};

TEST_F(ChannelStateTest, EveryChannelButAnInstrumentChannelWithoutEffectsGetsAChain)
{
    Channel* effects = song->CreateChannel(ChannelType::EffectChain, "Bus");
    Instrument* instrument = project.CreateInstrument("Lead");
    instrument->CreateGenerator(GeneratorType::Square);
    Channel* dry = song->CreateChannel(ChannelType::Instrument, "Dry", instrument);
    Channel* wet = song->CreateChannel(ChannelType::Instrument, "Wet", instrument);
    wet->CreateEffect(EffectType::Volume);
    player.BeginPlaySong(song);

    // The master's chain belongs to the audio system and is looked up, not created. That is why
    // CreateEffectChain is expected twice, for the bus and the wet channel, although three
    // channels have a chain.
    const OcEffectChain* master = OstraCore::GetMasterEffectChain(player.AudioSystem());
    EXPECT_EQ(player.GetMasterChannelState()->NativeEffectChain(), master);
    EXPECT_NE(player.FindChannelState(effects)->NativeEffectChain(), nullptr);  // an empty chain
    EXPECT_EQ(player.FindChannelState(dry)->NativeEffectChain(), nullptr);
    ASSERT_NE(player.FindChannelState(wet)->NativeEffectChain(), nullptr);
    EXPECT_EQ(player.FindChannelState(wet)->EffectsStates().size(), 1u);
    EXPECT_EQ(Count("CreateEffectChain"), 2u);
}

TEST_F(ChannelStateTest, AnEditOfTheEffectListClearsTheChainAndResendsEveryFixedValue)
{
    Channel* bus = song->CreateChannel(ChannelType::EffectChain, "Bus");
    auto* first = static_cast<VolumeEffect*>(bus->CreateEffect(EffectType::Volume));
    first->SetVolume(0.25f);
    player.BeginPlaySong(song);
    // The state and chain pointers are taken before the edit and used again after it, so both
    // objects have to survive the rebuild.
    const ChannelState* state = player.FindChannelState(bus);
    const OcEffectChain* chain = state->NativeEffectChain();
    EXPECT_EQ(Count("SetEffectParameter", OstraCore::PARAM_VOL_VOLUME), 1u);

    // Drops the calls made by starting the song, so the counts below cover the edit alone.
    core.Clear();
    // The new effect and the version bump go under one write lock, so that the player does not
    // meet one without the other.
    project.LockPlayerWrite();
    bus->CreateEffect(EffectType::Pan);
    bus->IncrementEffectChainPlayerVersion();
    project.UnlockPlayerWrite();
    player.PlaySongAudioFrame();

    EXPECT_EQ(Count("ClearEffectChain"), 1u);
    EXPECT_EQ(Count("CreateEffectChain"), 0u);  // the chain stays, its effects are made anew
    // The volume effect was not edited, yet it is made again along with the new pan, because the
    // chain that held it was cleared. The fresh native effect does not know the 0.25, which
    // therefore has to be sent once more.
    EXPECT_EQ(Count("CreateEffect", OstraCore::TYPE_VOLUME), 1u);
    EXPECT_EQ(Count("CreateEffect", OstraCore::TYPE_PAN), 1u);
    const auto calls = core.Calls();
    const auto volume = std::find_if(calls.begin(), calls.end(), [](const CoreCall& c) {
        return c.op == "SetEffectParameter" && c.id == OstraCore::PARAM_VOL_VOLUME;
    });
    ASSERT_NE(volume, calls.end());
    EXPECT_EQ(volume->value, 0.25f);
    EXPECT_EQ(state->NativeEffectChain(), chain);
    EXPECT_EQ(state->EffectsStates().size(), 2u);
}

TEST_F(ChannelStateTest, TheMasterTempoIsTheChannelsTempoWithoutATempoTrack)
{
    MasterChannel* master = song->GetMasterChannel();
    master->SetBpm(150.0f);
    master->SetFinalHighPassFilterFreq(12.0f);
    player.BeginPlaySong(song);
    EXPECT_EQ(player.GetMasterChannelState()->Bpm(), 150.0f);
    const auto calls = core.Calls();
    // The master's filter frequency goes to the audio system as a whole and not to an effect,
    // hence the different call name.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const CoreCall& c) {
        return c.op == "SetAudioSystemParameter" && c.id == OstraCore::PARAM_SYSTEM_HIGH_PASS_FREQ && c.value == 12.0f;
    }));

    // Parameters have a version bump of their own, apart from that of the effect list. It follows
    // the change under the same lock, and one frame later the state has the new tempo.
    project.LockPlayerWrite();
    master->SetBpm(90.0f);
    master->IncrementParametersPlayerVersion();
    project.UnlockPlayerWrite();
    player.PlaySongAudioFrame();
    EXPECT_EQ(player.GetMasterChannelState()->Bpm(), 90.0f);
}

} // namespace
} // namespace ostra
