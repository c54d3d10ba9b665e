#pragma once
// One row of a channel on the song's bar grid. A track owns its patterns and
// a list of pattern instances sorted by bar, each of which places one of
// those patterns; several instances may place the same pattern. Each
// instance carries a cumulative cache of what it inherits from the
// instances before it; the track keeps the index up to which those caches
// are valid.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "model/base/CumulativeCache.h"
#include "model/base/HashName.h"
#include "model/project/IProjectSerializable.h"
#include "model/song/Pattern.h"
#include "model/song/PatternInstance.h"
#include "model/song/PatternSearchMode.h"

namespace ostra {

class AutomationTrack;
class Channel;
class PianoRollTrack;
class ProjectBuffer;
class SampleTrack;
class Song;

class Track : public IProjectSerializable {
public:
    static constexpr int32_t MaxPatterns = 1024;

    Track() = default;
    Track(Channel* channel, int32_t id);
    ~Track() override;
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    virtual HashName TypeName() const = 0;
    virtual std::string LocalizedName() const = 0;
    virtual bool IsPatternCompatible(const Pattern& pattern) const = 0;
    virtual bool IsPatternInstanceEmpty(int32_t index) const = 0;
    virtual Pattern* CreatePattern() = 0;
    virtual std::unique_ptr<CumulativeCache> CreateCumulativeCache() const = 0;
    // Fills the caches after the last valid one up to `index`, each from its
    // predecessor. Callers hold the cache lock (ConditionalUpdateCumulativeCache).
    virtual void UpdateCumulativeCache(int32_t index) = 0;
    virtual void SerializePrePattern(ProjectBuffer&) {}
    void Serialize(ProjectBuffer& buffer) override;
    virtual CumulativeCache* ValidateCumulativeCacheEntry(int32_t /*index*/) { return nullptr; }
    virtual void ValidateIntegrity() const {}

    int32_t Id() const { return id_; }
    int32_t IndexInChannel() const;
    int64_t PlayerVersion() const { return playerVersion_; }
    Channel* GetChannel() const { return channel_; }
    // A channel loading its tracks names itself the owner before each reads.
    void SetChannel(Channel* channel) { channel_ = channel; }
    Song* GetSong() const;
    const std::vector<std::unique_ptr<Pattern>>& Patterns() const { return patterns_; }
    const std::vector<PatternInstance>& PatternInstances() const { return patternInstances_; }
    std::vector<PatternInstance>& PatternInstances() { return patternInstances_; }
    int32_t MaxValidCachePatternIndex() const { return maxValidCachePatternIndex_; }
    PianoRollTrack* AsPianoRoll();
    AutomationTrack* AsAutomation();
    SampleTrack* AsSample();

    // Instances. Nothing refuses overlaps, a length of 0 or a foreign pattern.
    int32_t CreatePatternInstance(Pattern* pattern, int32_t bar, int32_t length);
    bool CanCreatePatternInstance(const Pattern* pattern) const;
    void DeletePatternInstance(int32_t index);
    void DeletePatternInstanceAtBar(int32_t bar);
    void DeleteUnusedPatterns();
    void RemovePatternsPastEndOfSong();
    int32_t MergeIdenticalPatterns(const std::set<int32_t>* instanceIndices = nullptr);

    // Patterns.
    int32_t GetFreeNameIndex() const;
    int32_t FindLargestUniqueId() const;
    Pattern* FindPattern(int32_t id) const;

    // Searches.
    int32_t FindPrevNonEmptyPatternInstanceIndex(int32_t index) const;
    int32_t FindNextNonEmptyPatternInstanceIndex(int32_t index) const;
    bool FindPatternInstanceStartingAt(int32_t bar, PatternInstance*& instance);
    int32_t FindPatternInstanceIndexAtBar(int32_t bar, PatternSearchMode mode = PatternSearchMode::Default) const;
    PatternInstance* FindPatternInstanceAtBar(int32_t bar, PatternSearchMode mode = PatternSearchMode::Default);
    int32_t FindPatternInstanceIndexAtTick(int32_t tick, PatternSearchMode mode = PatternSearchMode::Default) const;
    PatternInstance* FindPatternInstanceAtTick(int32_t tick, PatternSearchMode mode = PatternSearchMode::Default);
    bool FindPatternInstanceAtTick(int32_t tick, PatternInstance*& instance,
                                   PatternSearchMode mode = PatternSearchMode::Default);
    int32_t GetPatternInstanceStartTick(int32_t index) const;
    int32_t GetPatternInstanceLengthInTick(int32_t index) const;

    // Caches.
    void InvalidateCumulativeCache(int32_t index);
    void InvalidateCumulativeCache(const Pattern* pattern);
    void InvalidateCumulativeCache(std::set<const Pattern*>& patterns);
    void InvalidateCumulativeCache();
    // Player threads share the read lock, so two of them may ask for one
    // track's caches at once; the track's own lock lets only one fill them.
    void ConditionalUpdateCumulativeCache(int32_t index);

    void IncrementPlayerVersion();
    void ClearPlayerVersion() { playerVersion_ = 0; }

    // One bit per bar of the song, set for every bar an instance covers; an
    // instance that reaches past the song's end is an error.
    std::vector<bool> ValidateInstanceOverlap() const;

protected:
    // Appends a new pattern of class P (track, new id, lowest free name
    // index), or gives none when the track already holds the most patterns
    // it may. Defined in TrackPatternFactory.h for the kinds' sources.
    template <typename P>
    P* AddNewPattern();
    // Used by subclasses filling caches: marks them valid up to `index`.
    void SetMaxValidCachePatternIndex(int32_t index) { maxValidCachePatternIndex_ = index; }

private:
    void SerializePatterns(ProjectBuffer& buffer);
    void SerializeInstances(ProjectBuffer& buffer);
    // Stored instances may reach past the song's end anywhere in the list
    // (and their bar plus length past the int32 range); each is cut there.
    void ClampStoredInstancesToSong();

    int32_t id_ = -1;
    int64_t playerVersion_ = 0;
    Channel* channel_ = nullptr;
    std::vector<PatternInstance> patternInstances_;
    std::vector<std::unique_ptr<Pattern>> patterns_;
    int32_t maxValidCachePatternIndex_ = -1;
    std::mutex cacheMutex_;
};

} // namespace ostra
