// The song time cache walks the song with a tempo-only player.
#include <gtest/gtest.h>

#include "engine/players/SongTimeWalk.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/ChannelParameters.h"
#include "model/song/MasterChannel.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "model/song/SongTimeCache.h"

namespace ostra {
namespace {

TEST(SongTimeWalk, CacheTimesFollowTheTempo)
{
    RegisterSongTimeCacheWalk();
    Project project(true);
    Song* song = project.Songs().front().get();
    song->GetMasterChannel()->SetBpm(120.0f);
    SongTimeCache cache(48000);
    // 96 ticks per quarter note at 120 BPM: half a second per 96 ticks, to
    // within the 1/1500 s of one audio frame.
    const struct {
        int32_t tick;
        float seconds;
    } cases[] = {{96, 0.5f}, {384, 2.0f}, {3840, 20.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(cache.GetTimeForTick(*song, c.tick), c.seconds, 1.5f / 1500.0f) << c.tick;
    SongTimeCache::SetSongWalkFactory({});
}

TEST(SongTimeWalk, CacheTimesFollowTheTempoTrack)
{
    RegisterSongTimeCacheWalk();
    Project project(true);
    Song* song = project.Songs().front().get();
    song->SetLengthInBars(4);
    MasterChannel& master = *song->GetMasterChannel();
    master.SetBpm(120.0f);
    AutomationTrack* tempo = master.CreateAutomationTrack(master, *master.Parameters().Find(MasterChannelParameters::Bpm));
    tempo->SetInterpolate(false);
    AutomationPattern* pattern = tempo->CreateAutomationPattern();
    pattern->AddVertex(0, 120.0f);
    pattern->AddVertex(2 * 384, 60.0f);
    tempo->CreatePatternInstance(pattern, 0, 4);
    SongTimeCache cache(48000);
    // Two bars at 120 BPM take 4 s, every bar after them 4 s more.
    const struct {
        int32_t tick;
        float seconds;
    } cases[] = {{384, 2.0f}, {768, 4.0f}, {960, 6.0f}, {1152, 8.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(cache.GetTimeForTick(*song, c.tick), c.seconds, 1.5f / 1500.0f) << c.tick;
    SongTimeCache::SetSongWalkFactory({});
}

} // namespace
} // namespace ostra
