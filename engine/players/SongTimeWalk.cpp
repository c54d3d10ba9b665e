/*
 * Supplies the song time cache with walks that each run a short-lived player over a song to an end
 * tick and hand its tick and time to the cache's callback.
 */
#include "engine/players/SongTimeWalk.h"

#include "engine/players/BasePlayer.h"
#include "model/song/SongTimeCache.h"

namespace ostra {

namespace {

class SongTimeWalkPlayer : public BasePlayer {
public:
    SongTimeWalkPlayer(int32_t sampleRate, const SongTimeCache::FrameCallback& endSeekFrame)
        : BasePlayer(sampleRate), endSeekFrame_(endSeekFrame)
    {
        bpmTrackOnly = true;
        createNativeObjects = false;
    }

    void EndSeekFrame() override { endSeekFrame_(SongTick(), time); }

private:
    // A reference is enough because the player lives only inside the walk call that received the
    // callback.
    const SongTimeCache::FrameCallback& endSeekFrame_;
};

} // namespace

void RegisterSongTimeCacheWalk()
{
    SongTimeCache::SetSongWalkFactory([](int32_t sampleRate) -> SongTimeCache::SongWalk {
        return [sampleRate](Song& song, int32_t endTick, const SongTimeCache::FrameCallback& endSeekFrame) {
            SongTimeWalkPlayer player(sampleRate, endSeekFrame);
            player.BeginPlaySong(&song);
            player.SeekTo(endTick);
        };
    });
}

} // namespace ostra
