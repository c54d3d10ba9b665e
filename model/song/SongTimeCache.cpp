#include "model/song/SongTimeCache.h"

#include <algorithm>

#include "model/song/AutomationTrack.h"
#include "model/song/MasterChannel.h"
#include "model/song/Song.h"

namespace ostra {

SongTimeCache::SongTimeCache(int32_t sampleRate)
    : SongTimeCache(sampleRate, walkFactory_ ? walkFactory_(sampleRate) : SongWalk())
{
}

SongTimeCache::SongTimeCache(int32_t sampleRate, SongWalk walk) : sampleRate_(sampleRate), walk_(std::move(walk)) {}

float SongTimeCache::GetTimeForTick(Song& song, int32_t tick)
{
    // One entry per tick including the song's end tick, so a lookup of the
    // end of the song is inside the cache.
    const size_t entries = size_t(std::max(song.LengthInTicks(), 0)) + 1;
    if (cache_.size() != entries) {
        cache_.assign(entries, 0.0f);
        dirty_ = true;
    }
    const MasterChannel* master = song.GetMasterChannel();
    const AutomationTrack* bpmTrack = master ? master->BpmTrack() : nullptr;
    const int64_t version = bpmTrack ? bpmTrack->PlayerVersion() : 0;
    if (version != bpmTrackPlayerVersion_) {
        bpmTrackPlayerVersion_ = version;
        dirty_ = true;
    }
    if (dirty_)
        UpdateCache(song);
    return cache_[size_t(std::clamp<int64_t>(tick, 0, int64_t(cache_.size()) - 1))];
}

void SongTimeCache::UpdateCache(Song& song)
{
    lastTick_ = -1;
    if (walk_)
        walk_(song, song.LengthInTicks(), [this](int32_t tick, double seconds) { EndSeekFrame(tick, seconds); });
    dirty_ = false;
}

void SongTimeCache::EndSeekFrame(int32_t tick, double seconds)
{
    const int32_t last = std::min<int64_t>(tick, int64_t(cache_.size()) - 1);
    for (int32_t t = lastTick_ + 1; t <= last; ++t)
        cache_[size_t(t)] = float(seconds);
    lastTick_ = std::max(lastTick_, last);
}

void SongTimeCache::ValidateIntegrity(Song& song)
{
    if (dirty_)
        return;
    // A debugging aid: a rebuilt cache that differs would mean a missed
    // MarkDirty. Nothing reports it.
    const std::vector<float> before = cache_;
    UpdateCache(song);
    [[maybe_unused]] const bool same = before == cache_;
}

} // namespace ostra
