#pragma once
// One row of a thumbnail texture: the horizontal spans in use and the free
// ones, each list disjoint and kept in ascending order of their start.
#include <cstdint>
#include <vector>

namespace ostra {

struct CacheEntry {
    int32_t startX = 0;
    int32_t sizeX = 0;

    int32_t EndX() const { return startX + sizeX; }
    friend bool operator==(const CacheEntry&, const CacheEntry&) = default;
};

class CacheRow {
public:
    explicit CacheRow(int32_t width);

    // First fit: the start of a span of `width` pixels taken from the first
    // free span wide enough, or -1 when none is.
    int32_t Allocate(int32_t width);
    // Gives [x, x + width) back; nothing happens when no used span holds it.
    void Free(int32_t x, int32_t width);

    const std::vector<CacheEntry>& UsedEntries() const { return usedEntries; }
    const std::vector<CacheEntry>& FreeEntries() const { return freeEntries; }

    // Appends a span, merged into the last one when it starts where that
    // ends; a span that does not come after the last is sorted in unmerged.
    static void InsertAndMerge(std::vector<CacheEntry>& list, CacheEntry span);

private:
    std::vector<CacheEntry> usedEntries;
    std::vector<CacheEntry> freeEntries;
};

} // namespace ostra
