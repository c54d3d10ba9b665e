/*
 * Keeps a track's pattern instances ordered by bar, so that bar and tick lookups can use a binary
 * search. Instances hold raw pointers to patterns the track owns, which is why patterns are loaded
 * first and removed only once no instance uses them. Edits to the instance list lower the index of
 * the last valid cumulative cache, and ConditionalUpdateCumulativeCache later refills the caches
 * on demand. Loading rebuilds the links from pattern ids, restores the order and cuts the
 * instances to the song's length.
 */
#include "model/song/Track.h"

#include <algorithm>
#include <bit>
#include <map>
#include <stdexcept>

#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/base/CorruptedDataError.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/song/SampleTrack.h"
#include "model/song/Song.h"
#include "model/song/TrackType.h"
#include "platform/Utils.h"

namespace ostra {

Track::Track(Channel* channel, int32_t id) : id_(id), channel_(channel)
{
    // This reaches the project through channel_, so a track built without a channel keeps version
    // 0.
    IncrementPlayerVersion();
}

Track::~Track() = default;

int32_t Track::IndexInChannel() const
{
    if (!channel_)
        return -1;
    const auto& tracks = channel_->Tracks();
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].get() == this)
            return int32_t(i);
    return -1;
}

Song* Track::GetSong() const
{
    return channel_ ? channel_->GetSong() : nullptr;
}

PianoRollTrack* Track::AsPianoRoll()
{
    // The exact type is compared, so a class derived from PianoRollTrack would give null here; the
    // two casts below follow the same rule.
    return typeid(*this) == typeid(PianoRollTrack) ? static_cast<PianoRollTrack*>(this) : nullptr;
}

AutomationTrack* Track::AsAutomation()
{
    return typeid(*this) == typeid(AutomationTrack) ? static_cast<AutomationTrack*>(this) : nullptr;
}

SampleTrack* Track::AsSample()
{
    return typeid(*this) == typeid(SampleTrack) ? static_cast<SampleTrack*>(this) : nullptr;
}

namespace {

// Index of an instance starting at `bar`, else of the last one starting
// before it (-1 when none); `found` tells which.
int SearchBar(const std::vector<PatternInstance>& instances, int32_t bar, bool& found)
{
    found = false;
    return Utils::BinarySearch(
        instances, [bar](const PatternInstance& instance) { return instance.Bar < bar ? -1 : (instance.Bar > bar ? 1 : 0); },
        found);
}

} // namespace

// Inserting may move the other instances in memory, so pointers from the Find methods must not be
// kept across this call.
int32_t Track::CreatePatternInstance(Pattern* pattern, int32_t bar, int32_t length)
{
    PatternInstance instance;
    instance.Bar = bar;
    instance.Len = length;
    instance.Pattern = pattern;
    instance.Cache = CreateCumulativeCache();
    bool found;
    // The new instance goes right after the one the search gives: with starts at 0, 4 and 8, bar 5
    // finds index 1 and is inserted at 2. A search result of -1 inserts at the front.
    const int32_t index = SearchBar(patternInstances_, bar, found) + 1;
    patternInstances_.insert(patternInstances_.begin() + index, std::move(instance));
    InvalidateCumulativeCache(index);
    return index;
}

// Ownership is decided by address, so a pattern with equal content from another track is refused.
bool Track::CanCreatePatternInstance(const Pattern* pattern) const
{
    for (const auto& own : patterns_)
        if (own.get() == pattern)
            return true;
    return false;
}

void Track::DeletePatternInstance(int32_t index)
{
    if (index < 0 || size_t(index) >= patternInstances_.size())
        throw std::out_of_range("pattern instance index");
    patternInstances_.erase(patternInstances_.begin() + index);
    // The instance that moved into this index now has a different predecessor, so its cache and
    // those after it are stale.
    InvalidateCumulativeCache(index);
}

// Removes the instance that covers the bar, even if it starts earlier, and does nothing when the
// bar is free.
void Track::DeletePatternInstanceAtBar(int32_t bar)
{
    const int32_t index = FindPatternInstanceIndexAtBar(bar, PatternSearchMode::Default);
    if (index >= 0)
        DeletePatternInstance(index);
}

// Destroys the patterns, so pointers to an unplaced pattern dangle afterwards.
void Track::DeleteUnusedPatterns()
{
    // Going backwards means an erase shifts only entries already checked.
    for (size_t i = patterns_.size(); i-- > 0;) {
        const Pattern* pattern = patterns_[i].get();
        const bool used = std::any_of(patternInstances_.begin(), patternInstances_.end(),
                                      [pattern](const PatternInstance& instance) { return instance.Pattern == pattern; });
        if (!used)
            patterns_.erase(patterns_.begin() + std::ptrdiff_t(i));
    }
}

int32_t Track::GetFreeNameIndex() const
{
    // One bit per name index, set while it is free. Index 37 is bit 5 of word 1.
    uint32_t free[MaxPatterns / 32];
    std::fill(std::begin(free), std::end(free), 0xFFFFFFFFu);
    for (const auto& pattern : patterns_) {
        // Indices outside the range have no bit and are ignored.
        const int32_t index = pattern->NameIndex();
        if (index >= 0 && index < MaxPatterns)
            free[index / 32] &= ~(1u << (index % 32));
    }
    for (int32_t word = 0; word < MaxPatterns / 32; ++word)
        if (free[word] != 0)
            return word * 32 + std::countr_zero(free[word]);
    return -1;
}

// The track's own id takes part, so a track without patterns returns that id.
int32_t Track::FindLargestUniqueId() const
{
    int32_t largest = id_;
    for (const auto& pattern : patterns_)
        largest = std::max(largest, pattern->Id());
    return largest;
}

Pattern* Track::FindPattern(int32_t id) const
{
    for (const auto& pattern : patterns_)
        if (pattern->Id() == id)
            return pattern.get();
    return nullptr;
}

// The search includes `index` itself and starts from the last instance when `index` is too large.
int32_t Track::FindPrevNonEmptyPatternInstanceIndex(int32_t index) const
{
    if (index < 0)
        return -1;
    for (int32_t i = std::min(index, int32_t(patternInstances_.size()) - 1); i >= 0; --i)
        if (!IsPatternInstanceEmpty(i))
            return i;
    return -1;
}

int32_t Track::FindNextNonEmptyPatternInstanceIndex(int32_t index) const
{
    for (int32_t i = std::max(index, 0); i < int32_t(patternInstances_.size()); ++i)
        if (!IsPatternInstanceEmpty(i))
            return i;
    return -1;
}

// The result points into the instance vector and is valid only until the list changes; it is null
// on failure.
bool Track::FindPatternInstanceStartingAt(int32_t bar, PatternInstance*& instance)
{
    for (auto& candidate : patternInstances_) {
        if (candidate.Bar == bar) {
            instance = &candidate;
            return true;
        }
    }
    instance = nullptr;
    return false;
}

// Take instances at bar 0 and bar 4, each 2 bars long. Bar 1 gives 0 in every mode but
// FailIfNotFound, which accepts only an exact start. Bar 3 lies in the gap: PreviousIfNotFound
// gives 0, NextIfNotFound 1 and Default -1. Bar 7 gives 1, -1 and -1 in the same order.
int32_t Track::FindPatternInstanceIndexAtBar(int32_t bar, PatternSearchMode mode) const
{
    bool found;
    const int32_t index = SearchBar(patternInstances_, bar, found);
    if (found)
        return index;
    if (mode == PatternSearchMode::FailIfNotFound)
        return -1;
    // Only the nearest earlier start is tested for covering the bar.
    if (index >= 0 && bar < patternInstances_[size_t(index)].BarPlusLen())
        return index;
    switch (mode) {
    case PatternSearchMode::PreviousIfNotFound:
        return index;
    case PatternSearchMode::NextIfNotFound:
        // Before the first instance the index is -1, so this yields 0 unless the list is empty.
        return index + 1 < int32_t(patternInstances_.size()) ? index + 1 : -1;
    default:
        return -1;
    }
}

PatternInstance* Track::FindPatternInstanceAtBar(int32_t bar, PatternSearchMode mode)
{
    const int32_t index = FindPatternInstanceIndexAtBar(bar, mode);
    return index < 0 ? nullptr : &patternInstances_[size_t(index)];
}

// The tick is reduced to its bar first, so every tick of one bar gives the same answer.
int32_t Track::FindPatternInstanceIndexAtTick(int32_t tick, PatternSearchMode mode) const
{
    const Song* song = GetSong();
    return song ? FindPatternInstanceIndexAtBar(song->GetBarAtTick(tick), mode) : -1;
}

PatternInstance* Track::FindPatternInstanceAtTick(int32_t tick, PatternSearchMode mode)
{
    const int32_t index = FindPatternInstanceIndexAtTick(tick, mode);
    return index < 0 ? nullptr : &patternInstances_[size_t(index)];
}

bool Track::FindPatternInstanceAtTick(int32_t tick, PatternInstance*& instance, PatternSearchMode mode)
{
    instance = FindPatternInstanceAtTick(tick, mode);
    return instance != nullptr;
}

// The track must belong to a song, and the instance must start on one of its bars; a bad index or
// bar throws std::out_of_range.
int32_t Track::GetPatternInstanceStartTick(int32_t index) const
{
    const PatternInstance& instance = patternInstances_.at(size_t(index));
    return GetSong()->BarInfos().at(size_t(instance.Bar)).StartTick;
}

int32_t Track::GetPatternInstanceLengthInTick(int32_t index) const
{
    const PatternInstance& instance = patternInstances_.at(size_t(index));
    return GetSong()->GetBarRangeLengthInTicks(instance.Bar, instance.Len);
}

// Relies on the sort by bar. In a song of 8 bars, an instance at bar 8 is removed and one at bar 6
// with length 4 is cut to 2.
void Track::RemovePatternsPastEndOfSong()
{
    const Song* song = GetSong();
    if (!song)
        return;
    const int32_t end = song->LengthInBars();
    for (size_t i = patternInstances_.size(); i-- > 0;) {
        PatternInstance& instance = patternInstances_[i];
        if (instance.Bar >= end) {
            patternInstances_.erase(patternInstances_.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (instance.BarPlusLen() > end)
            instance.Len = end - instance.Bar;
        // Everything further down starts no later than this instance, so nothing else can start
        // past the end.
        break;
    }
    InvalidateCumulativeCache();
}

// Returns how many instances were switched to another pattern. Equal hashes count as equal
// content, and name indices are left out so that copies differing only in those still match.
int32_t Track::MergeIdenticalPatterns(const std::set<int32_t>* instanceIndices)
{
    std::map<int32_t, Pattern*> firstByHash;
    for (const auto& pattern : patterns_)
        firstByHash.emplace(pattern->GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices),
                            pattern.get());
    std::set<int32_t> all;
    if (!instanceIndices) {
        for (int32_t i = 0; i < int32_t(patternInstances_.size()); ++i)
            all.insert(i);
        instanceIndices = &all;
    }
    int32_t count = 0;
    for (const int32_t index : *instanceIndices) {
        PatternInstance& instance = patternInstances_.at(size_t(index));
        if (!instance.Pattern)
            continue;
        Pattern* first =
            firstByHash.at(instance.Pattern->GetComparisonHash(false, ProjectBufferFlags::SkipPatternNameIndices));
        if (first != instance.Pattern) {
            instance.Pattern = first;
            ++count;
        }
    }
    InvalidateCumulativeCache();
    IncrementPlayerVersion();
    // This must follow the switching above, as only then are the duplicates unused. It also drops
    // patterns that no instance used before the merge.
    DeleteUnusedPatterns();
    return count;
}

// The valid range only ever shrinks here: with caches valid up to 5, index 2 leaves them valid up
// to 1, while index 7 changes nothing.
void Track::InvalidateCumulativeCache(int32_t index)
{
    maxValidCachePatternIndex_ = std::min(maxValidCachePatternIndex_, std::max(index - 1, -1));
}

// Stopping at the first use is enough, since each later cache builds on that one. Uses beyond the
// valid range need no work.
void Track::InvalidateCumulativeCache(const Pattern* pattern)
{
    const int32_t last = std::min(maxValidCachePatternIndex_, int32_t(patternInstances_.size()) - 1);
    for (int32_t i = 0; i <= last; ++i) {
        if (patternInstances_[size_t(i)].Pattern == pattern) {
            InvalidateCumulativeCache(i);
            return;
        }
    }
}

// The caller's set is emptied even when none of its patterns was found.
void Track::InvalidateCumulativeCache(std::set<const Pattern*>& patterns)
{
    const int32_t last = std::min(maxValidCachePatternIndex_, int32_t(patternInstances_.size()) - 1);
    for (int32_t i = 0; i <= last; ++i) {
        if (patterns.count(patternInstances_[size_t(i)].Pattern)) {
            InvalidateCumulativeCache(i);
            break;
        }
    }
    patterns.clear();
}

void Track::InvalidateCumulativeCache()
{
    maxValidCachePatternIndex_ = -1;
}

void Track::ConditionalUpdateCumulativeCache(int32_t index)
{
    if (AsSample())
        return;
    // The index is compared under the lock, so a thread that waited for another's fill sees the
    // new index and skips the work.
    std::lock_guard lock(cacheMutex_);
    if (maxValidCachePatternIndex_ < index)
        UpdateCumulativeCache(index);
}

// Without a project the version stays as it was.
void Track::IncrementPlayerVersion()
{
    Project* project = channel_ ? channel_->Project() : nullptr;
    if (project)
        playerVersion_ = project->GetNextPlayerVersion();
}

std::vector<bool> Track::ValidateInstanceOverlap() const
{
    const int32_t length = GetSong() ? GetSong()->LengthInBars() : 0;
    std::vector<bool> bars(size_t(std::max(length, 0)), false);
    for (const auto& instance : patternInstances_)
        for (int32_t bar = instance.Bar; bar < instance.BarPlusLen(); ++bar)
            bars.at(size_t(bar)) = true;
    return bars;
}

void Track::SerializePatterns(ProjectBuffer& buffer)
{
    const HashName kind = TypeName();
    buffer.InitializeList<Pattern>(
        patterns_, [kind](const Pattern&) { return kind; },
        [](HashName type) { return TrackType::CreatePatternForName(type); },
        [&](Pattern& pattern) {
            if (patterns_.size() > size_t(MaxPatterns))
                throw CorruptedDataError("too many patterns in a track");
            if (buffer.IsReading()) {
                if (!IsPatternCompatible(pattern))
                    throw CorruptedDataError("pattern of another track kind");
                // The owner is set before the pattern reads its own data.
                pattern.SetTrack(this);
            }
            pattern.Serialize(buffer);
        });
}

void Track::SerializeInstances(ProjectBuffer& buffer)
{
    buffer.InitializeList(patternInstances_, [&](PatternInstance& instance) {
        buffer.Serialize(instance.Bar);
        buffer.Serialize(instance.Len);
        // Instances are stored with their pattern's id, so when reading, the patterns must already
        // be loaded for FindPattern to succeed.
        int32_t patternId = instance.Pattern ? instance.Pattern->Id() : -1;
        buffer.Serialize(patternId, true);
        if (!buffer.IsReading())
            return;
        // The pattern must be one of this track's own: any other would make
        // the players read content of the wrong kind.
        instance.Pattern = FindPattern(patternId);
        if (!instance.Pattern)
            throw CorruptedDataError("pattern instance without its pattern");
        if (instance.Bar < 0 || instance.Len < 0)
            throw CorruptedDataError("pattern instance with a negative bar or length");
        // Cache contents are not stored; each loaded instance starts with a new cache object to be
        // filled on demand.
        instance.Cache = CreateCumulativeCache();
    });
    // SearchBar needs ascending bars, which stored data may not have. The stable sort keeps the
    // stored order of instances that share a bar.
    if (buffer.IsReading() &&
        !std::is_sorted(patternInstances_.begin(), patternInstances_.end(),
                        [](const PatternInstance& a, const PatternInstance& b) { return a.Bar < b.Bar; }))
        std::stable_sort(patternInstances_.begin(), patternInstances_.end(),
                         [](const PatternInstance& a, const PatternInstance& b) { return a.Bar < b.Bar; });
}

void Track::ClampStoredInstancesToSong()
{
    const Song* song = GetSong();
    if (!song)
        return;
    const int32_t end = song->LengthInBars();
    for (auto& instance : patternInstances_)
        if (instance.Bar < end && int64_t(instance.Bar) + int64_t(instance.Len) > end)
            instance.Len = end - instance.Bar;
}

void Track::Serialize(ProjectBuffer& buffer)
{
    // Saving to storage changes the track itself by dropping its unused patterns; other writes
    // keep them.
    if (buffer.IsWriting() && buffer.IsForStorage())
        DeleteUnusedPatterns();
    buffer.Serialize(id_, true);
    // The stored channel is read into a local so that it leaves the stream without replacing an
    // owner already set through SetChannel.
    Channel* stored = channel_;
    buffer.Serialize(stored);
    if (buffer.IsReading() && !channel_)
        channel_ = stored;
    SerializePrePattern(buffer);
    SerializePatterns(buffer);
    SerializeInstances(buffer);
    if (buffer.IsReading()) {
        // Instances past the song's end would index bars that do not exist.
        ClampStoredInstancesToSong();
        // Clamping comes first because this call trims no further than the last instance that
        // starts inside the song.
        RemovePatternsPastEndOfSong();
        InvalidateCumulativeCache();
        if (channel_)
            IncrementPlayerVersion();
        else if (buffer.Project())
            playerVersion_ = buffer.Project()->GetNextPlayerVersion();
    }
}

} // namespace ostra
