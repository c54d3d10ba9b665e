#pragma once
// Seconds at every tick of a song whose tempo is automated. The cache is
// filled by walking the song with a player that follows only the tempo
// track; the players live above the model, so the walk is handed in (the
// playback engine registers it at start-up).
#include <cstdint>
#include <functional>
#include <vector>

namespace ostra {

class Song;

class SongTimeCache {
public:
    // Called after every frame of a walk with the player's song tick and its
    // song time in seconds.
    using FrameCallback = std::function<void(int32_t tick, double seconds)>;
    // Plays the song from its start until its tick reaches `endTick`.
    using SongWalk = std::function<void(Song& song, int32_t endTick, const FrameCallback& endSeekFrame)>;
    using SongWalkFactory = std::function<SongWalk(int32_t sampleRate)>;

    static void SetSongWalkFactory(SongWalkFactory factory) { walkFactory_ = std::move(factory); }

    explicit SongTimeCache(int32_t sampleRate);
    SongTimeCache(int32_t sampleRate, SongWalk walk);

    int32_t SampleRate() const { return sampleRate_; }
    float GetTimeForTick(Song& song, int32_t tick);
    void MarkDirty() { dirty_ = true; }
    void ValidateIntegrity(Song& song);

    size_t EntryCount() const { return cache_.size(); }

private:
    void UpdateCache(Song& song);
    void EndSeekFrame(int32_t tick, double seconds);

    static inline SongWalkFactory walkFactory_;

    int32_t sampleRate_;
    SongWalk walk_;
    int32_t lastTick_ = -1;
    int64_t bpmTrackPlayerVersion_ = 0;
    bool dirty_ = true;
    std::vector<float> cache_;
};

} // namespace ostra
