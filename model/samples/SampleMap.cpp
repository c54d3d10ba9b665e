/*
 * Keeps the entries of a sample map and finds the one that answers a note. FindEntryIndex searches
 * by halves and needs the entries sorted by root key, and the other index lookups and
 * EnsureNoOverlap build on it. MapSample restores that order itself, but code that changes a root
 * key through an entry must call SortSampleMap before the next such lookup. GetEntry scans from
 * the front and works in any order.
 */
#include "model/samples/SampleMap.h"

#include <algorithm>
#include <bitset>
#include <stdexcept>

#include "model/instruments/Generator.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"

namespace ostra {

// Without key ranges only a root key matches. With them, an entry with root 60 and range 55 to 65
// also answers note 62, provided it has a sample whose target format supports key ranges.
SampleMapEntry* SampleMap::GetEntry(int32_t note, bool useKeyRanges) const
{
    if (!useKeyRanges) {
        for (const auto& entry : entries_)
            if (entry->RootKey() == note)
                return entry.get();
        return nullptr;
    }
    for (const auto& entry : entries_) {
        if (entry->LowKey() > note || note > entry->HighKey())
            continue;
        if (entry->RootKey() == note)
            return entry.get();
        // A format that cannot be transposed plays only at its root key.
        if (entry->Sample() && SupportsKeyRange(entry->Sample()->TargetFormat()))
            return entry.get();
        // The first entry whose range covers the note decides; later ones are not tried.
        return nullptr;
    }
    return nullptr;
}

// With root keys 48, 60 and 72, note 60 gives 1, note 65 also gives 1, and note 40 gives -1.
int32_t SampleMap::FindEntryIndex(int32_t note) const
{
    // Index of the match, else of the last entry below the note (-1 none).
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), note,
                                     [](const auto& entry, int32_t key) { return entry->RootKey() < key; });
    const int32_t index = int32_t(it - entries_.begin());
    if (it != entries_.end() && (*it)->RootKey() == note)
        return index;
    return index - 1;
}

// With root keys 48, 60 and 72, note 40 gives 0, note 65 gives 2 and note 72 gives -1. An empty
// map gives -1 too, since both sides of the comparison are then -1.
int32_t SampleMap::FindNextEntryIndex(int32_t note) const
{
    const int32_t index = FindEntryIndex(note);
    return index == int32_t(entries_.size()) - 1 ? -1 : index + 1;
}

int32_t SampleMap::ExactEntryIndex(int32_t note) const
{
    const int32_t index = FindEntryIndex(note);
    // FindEntryIndex falls back to the entry below, so the key has to be compared again.
    if (index < 0 || entries_[size_t(index)]->RootKey() != note)
        return -1;
    return index;
}

// Narrows the range of this one entry to the gap between its neighbours; it never widens the range
// and leaves the neighbours as they are.
void SampleMap::EnsureNoOverlap(int32_t note)
{
    const int32_t index = ExactEntryIndex(note);
    if (index < 0)
        throw std::out_of_range("no sample-map entry at that key");
    SampleMapEntry& entry = *entries_[size_t(index)];
    // The root key always stays in range. With root 60 and low key 50, a lower neighbour ending at
    // 57 moves the low key to 58; one ending at 62 would ask for 63, which is held at 60.
    const int32_t lower = index == 0 ? MinKey : entries_[size_t(index) - 1]->HighKey() + 1;
    const int32_t upper = index == int32_t(entries_.size()) - 1 ? MaxKey : entries_[size_t(index) + 1]->LowKey() - 1;
    entry.SetLowKey(std::max(entry.LowKey(), std::min(lower, entry.RootKey())));
    entry.SetHighKey(std::min(entry.HighKey(), std::max(upper, entry.RootKey())));
}

// An entry already at this root key is destroyed first, so pointers to it become invalid. The
// returned pointer survives sorting, which moves only the owning pointers.
SampleMapEntry* SampleMap::MapSample(std::unique_ptr<SampleMapEntry> entry)
{
    UnmapSample(entry->RootKey());
    SampleMapEntry* added = entry.get();
    entries_.push_back(std::move(entry));
    SortSampleMap();
    return added;
}

SampleMapEntry* SampleMap::MapSample(int32_t note, Sample* sample)
{
    return MapSample(CreateEntry(note, sample));
}

void SampleMap::UnmapSample(int32_t note)
{
    std::erase_if(entries_, [note](const auto& entry) { return entry->RootKey() == note; });
}

void SampleMap::RemoveEntriesUsingSample(const Sample* sample)
{
    std::erase_if(entries_, [sample](const auto& entry) { return entry->Sample() == sample; });
}

void SampleMap::SortSampleMap()
{
    // A stable sort keeps entries with equal root keys in their present order.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a->RootKey() < b->RootKey(); });
}

// Gives 0 when no entry has a sample with a higher version.
int64_t SampleMap::GetMaxSampleVersion() const
{
    int64_t version = 0;
    for (const auto& entry : entries_)
        if (entry->Sample())
            version = std::max(version, entry->Sample()->PlayerVersion());
    return version;
}

// A map without a generator, or whose generator has no project, keeps its old version.
void SampleMap::IncrementPlayerVersion()
{
    if (generator_ && generator_->Project())
        playerVersion_ = generator_->Project()->GetNextPlayerVersion();
}

void SampleMap::ValidateIntegrity(Project* project)
{
    std::bitset<MaxKey + 1> covered;
    for (const auto& entry : entries_)
        if (entry->Sample() && SupportsKeyRange(entry->Sample()->TargetFormat()))
            for (int32_t key = std::max(0, entry->LowKey()); key <= std::min(MaxKey, entry->HighKey()); ++key)
                covered.set(size_t(key));
    // Sorting rearranges the entries, so with a project it runs under the player write lock. The
    // lock is taken here only if it is not already held, and lasts until the return.
    if (project && !project->IsPlayerWriteLockHeld()) {
        auto lock = project->GetScopedPlayerWriteLock();
        SortSampleMap();
        return;
    }
    SortSampleMap();
}

// The same calls read and write, so their order is the stored layout.
void SampleMap::Serialize(ProjectBuffer& buffer)
{
    buffer.Serialize(id_, true);
    buffer.Serialize(generator_);
    int32_t count = int32_t(entries_.size());
    buffer.Serialize(count);
    if (buffer.IsReading()) {
        // The count is checked before entries are made from it. The size is multiplied in 64 bits,
        // as 200 million entries of 16 bytes would overflow 32.
        if (count < 0)
            throw CorruptedDataError("negative sample-map entry count");
        // Every entry stores at least its sample id and three keys.
        buffer.EnsureReadable(int64_t(count) * 16);
        entries_.clear();
        // Blank entries of the map's own kind are made first, and the loop below then fills them
        // from the buffer.
        for (int32_t i = 0; i < count; ++i)
            entries_.push_back(CreateEntry(0, nullptr));
    }
    for (auto& entry : entries_)
        entry->Serialize(buffer);
    // An entry whose sample did not resolve would be read later as a sample.
    if (buffer.IsReading())
        RemoveEntriesUsingSample(nullptr);
}

} // namespace ostra
