// The song time cache walks the song with a tempo-only player.
#include <gtest/gtest.h>

#include "engine/players/SongTimeWalk.h"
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

} // namespace
} // namespace ostra
