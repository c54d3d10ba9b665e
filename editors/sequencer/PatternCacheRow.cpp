/*
 * Splits a fixed width into used and free spans. Allocate moves pixels from the free list to the
 * used one, Free moves them back, and both insert through InsertAndMerge, which keeps each list
 * ascending.
 */
#include "editors/sequencer/PatternCacheRow.h"

#include <algorithm>

namespace ostra {

CacheRow::CacheRow(int32_t width) { freeEntries.push_back({0, width}); }

int32_t CacheRow::Allocate(int32_t width)
{
    for (size_t i = 0; i < freeEntries.size(); ++i) {
        CacheEntry& span = freeEntries[i];
        if (span.sizeX < width)
            continue;
        const int32_t x = span.startX;
        // An exact fit is erased, so no span of zero width stays in the list.
        if (span.sizeX == width) {
            freeEntries.erase(freeEntries.begin() + std::ptrdiff_t(i));
        } else {
            span.startX += width;
            span.sizeX -= width;
        }
        InsertAndMerge(usedEntries, {x, width});
        return x;
    }
    return -1;
}

void CacheRow::Free(int32_t x, int32_t width)
{
    const int32_t end = x + width;
    auto it = std::find_if(usedEntries.begin(), usedEntries.end(),
                           [&](const CacheEntry& span) { return span.startX <= x && span.EndX() >= end; });
    if (it == usedEntries.end())
        return;
    const CacheEntry used = *it;
    // Neighbouring allocations merge into one used span, so the part given back may be its head,
    // tail or middle: freeing 10..20 out of 0..30 leaves 0..10 and 20..30.
    if (used.startX == x && used.EndX() == end) {
        usedEntries.erase(it);
    } else if (used.startX == x) {
        it->startX += width;
        it->sizeX -= width;
    } else if (used.EndX() == end) {
        it->sizeX -= width;
    } else {
        // Shrink through the iterator first: the insertion can reallocate the list and invalidate
        // it.
        it->sizeX = x - used.startX;
        InsertAndMerge(usedEntries, {end, used.EndX() - end});
    }
    InsertAndMerge(freeEntries, {x, width});
}

void CacheRow::InsertAndMerge(std::vector<CacheEntry>& list, CacheEntry span)
{
    if (!list.empty() && list.back().startX >= span.startX) {
        list.push_back(span);
        std::sort(list.begin(), list.end(),
                  [](const CacheEntry& a, const CacheEntry& b) { return a.startX < b.startX; });
        return;
    }
    if (!list.empty() && list.back().EndX() == span.startX)
        list.back().sizeX += span.sizeX;
    else
        list.push_back(span);
}

} // namespace ostra
