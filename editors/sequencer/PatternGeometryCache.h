#pragma once
// Curve thumbnails of automation patterns: per pattern and instance length
// the polyline of its vertices, x in ticks from the instance start and y in
// pixels from the top of the row, kept until the pattern changes, the row
// height changes, or the entry stays unused for a while.
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace ostra {

class AutomationPattern;

class PatternGeometryCache {
public:
    static constexpr int32_t CleanupFrameInterval = 240;
    static constexpr int32_t StaleEntryFrameCount = 480;

    struct PatternCacheData {
        int32_t patternLenInTicks = 0;
        int32_t lastUsedFrame = 0;
        std::vector<float> geometry;
        size_t SizeBytes() const { return 4 * geometry.size(); }
    };

    // Once per frame before drawing; a new row height empties the cache.
    void Update(int32_t rowHeight);
    // Empty when the pattern has no vertex inside the length.
    std::span<const float> GetOrAddPattern(const AutomationPattern& pattern, int32_t lengthInTicks);
    void Remove(int32_t patternId) { patternCache.erase(patternId); }
    void Clear() { patternCache.clear(); }

    int32_t PatternCacheSizeY() const { return desiredPatternCacheSizeY; }
    const std::map<int32_t, std::vector<PatternCacheData>>& Entries() const { return patternCache; }

private:
    void Cleanup();
    void BuildGeometry(const AutomationPattern& pattern, int32_t lengthInTicks, std::vector<float>& points) const;

    int32_t frameIndex = 0;
    int32_t desiredPatternCacheSizeY = -1;
    std::map<int32_t, std::vector<PatternCacheData>> patternCache;
};

} // namespace ostra
