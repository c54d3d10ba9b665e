#pragma once
// Which sample a sample-playing generator plays for which note. Entries are
// kept sorted by root key, at most one per key. Each generator kind that
// plays samples has its own map and entry kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/base/HashName.h"
#include "model/samples/SampleMapEntry.h"

namespace ostra {

class Generator;
class Project;

class SampleMap {
public:
    static constexpr int32_t MinKey = 12;
    static constexpr int32_t MaxKey = 119;

    SampleMap() = default;
    SampleMap(ostra::Generator* generator, int32_t id) : id_(id), generator_(generator) {}
    virtual ~SampleMap() = default;
    SampleMap(const SampleMap&) = delete;
    SampleMap& operator=(const SampleMap&) = delete;

    int32_t Id() const { return id_; }
    int64_t PlayerVersion() const { return playerVersion_; }
    ostra::Generator* Generator() const { return generator_; }
    const std::vector<std::unique_ptr<SampleMapEntry>>& Entries() const { return entries_; }

    virtual ParameterSet& EntryParameters() const = 0;
    virtual bool SupportsSampleFormat(HashName format) const = 0;
    virtual bool SupportsMultipleFormats() const = 0;
    virtual bool SupportsKeyRange(HashName /*format*/) const { return false; }
    // The map's entry kind, made through its (key, sample) constructor.
    virtual std::unique_ptr<SampleMapEntry> CreateEntry(int32_t note, Sample* sample) const = 0;

    SampleMapEntry* GetEntry(int32_t note, bool useKeyRanges) const;
    int32_t FindEntryIndex(int32_t note) const;
    int32_t FindPreviousEntryIndex(int32_t note) const { return FindEntryIndex(note) - 1; }
    int32_t FindNextEntryIndex(int32_t note) const;
    // Throws std::out_of_range when no entry has that root key.
    void EnsureNoOverlap(int32_t note);

    SampleMapEntry* MapSample(std::unique_ptr<SampleMapEntry> entry);
    SampleMapEntry* MapSample(int32_t note, Sample* sample);
    void UnmapSample(int32_t note);
    // With no sample given, removes the entries that have none.
    void RemoveEntriesUsingSample(const Sample* sample);
    void SortSampleMap();

    int64_t GetMaxSampleVersion() const;
    void IncrementPlayerVersion();
    void ValidateIntegrity(Project* project);
    virtual void Serialize(ProjectBuffer& buffer);

private:
    int32_t ExactEntryIndex(int32_t note) const;

    int32_t id_ = -1;
    int64_t playerVersion_ = 0;
    ostra::Generator* generator_ = nullptr;
    std::vector<std::unique_ptr<SampleMapEntry>> entries_;
};

} // namespace ostra
