// The one file of test_engine that replaces the global operator new.
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>

#include "support/VoiceTestSong.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::test {
namespace {

// Once the voice pool has grown to what the song needs, playing on takes
// voices from the free list and allocates nothing.
TEST(VoiceAllocationTest, PlayingReusesVoicesWithoutAllocating)
{
    VoiceTestSong song;
    song.SquareEnvelope(1.0f, 0.01f);
    for (int32_t tick = 0; tick < 4 * VoiceTestSong::TicksPerBar; tick += 48) {
        song.AddNote(60 + tick / 48 % 12, tick, 40);
        song.AddNote(72, tick, 40);
    }
    InstrumentChannelState& state = song.Start();
    auto play = [&](int32_t from, int32_t to) {
        for (int32_t tick = from; tick <= to; ++tick) {
            state.CheckForUserModifications(VoiceTestSong::TickContext(tick, false));
            song.AdvanceTicks(tick, tick, tick == 0);
            for (int i = 0; i < 20; ++i)
                state.Update(VoiceTestSong::UpdateAt(tick + i / 20.0));
        }
    };
    play(0, VoiceTestSong::TicksPerBar - 1);
    ASSERT_FALSE(state.FreeVoices().empty());
    ostra::testing::AllocationProbe probe;
    play(VoiceTestSong::TicksPerBar, 3 * VoiceTestSong::TicksPerBar);
    EXPECT_EQ(probe.Largest(), 0u);
}

} // namespace
} // namespace ostra::test
