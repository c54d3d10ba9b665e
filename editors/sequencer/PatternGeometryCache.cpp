/*
 * Turns automation vertices into polylines and keeps them by pattern id and length. Update must
 * run first in a frame: it sets the row height that BuildGeometry scales by and the frame number
 * that GetOrAddPattern stamps on entries. Cleanup compares those stamps with the current frame to
 * drop what is no longer drawn.
 */
#include "editors/sequencer/PatternGeometryCache.h"

#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Track.h"

namespace ostra {

void PatternGeometryCache::Update(int32_t rowHeight)
{
    ++frameIndex;
    if (rowHeight == desiredPatternCacheSizeY) {
        Cleanup();
        return;
    }
    desiredPatternCacheSizeY = rowHeight;
    patternCache.clear();
}

void PatternGeometryCache::Cleanup()
{
    if (frameIndex % CleanupFrameInterval != 0)
        return;
    // An entry must be more than 480 frames old at a cleanup frame: last used in frame 240, it
    // survives frame 720 and goes at 960. Walking backwards keeps the indices still to visit valid
    // after an erase.
    for (auto it = patternCache.begin(); it != patternCache.end();) {
        std::vector<PatternCacheData>& entries = it->second;
        for (size_t i = entries.size(); i-- > 0;)
            if (frameIndex - entries[i].lastUsedFrame > StaleEntryFrameCount)
                entries.erase(entries.begin() + std::ptrdiff_t(i));
        it = entries.empty() ? patternCache.erase(it) : std::next(it);
    }
}

std::span<const float> PatternGeometryCache::GetOrAddPattern(const AutomationPattern& pattern, int32_t lengthInTicks)
{
    std::vector<PatternCacheData>& entries = patternCache[pattern.Id()];
    for (PatternCacheData& data : entries)
        if (data.patternLenInTicks == lengthInTicks) {
            data.lastUsedFrame = frameIndex;
            return data.geometry;
        }
    // An empty result is stored as well, so a pattern without points is not rebuilt on each call.
    // The returned span views the entry's own buffer and ends with the entry.
    PatternCacheData& data = entries.emplace_back();
    data.patternLenInTicks = lengthInTicks;
    data.lastUsedFrame = frameIndex;
    BuildGeometry(pattern, lengthInTicks, data.geometry);
    return data.geometry;
}

void PatternGeometryCache::BuildGeometry(const AutomationPattern& pattern, int32_t lengthInTicks,
                                         std::vector<float>& points) const
{
    const std::vector<AutomationVertex>& vertices = pattern.Vertices();
    points.reserve(2 * vertices.size());
    Track* track = pattern.Track();
    const AutomationTrack* automation = track ? track->AsAutomation() : nullptr;
    const float minValue = automation ? automation->MinValue() : 0.0f;
    const float maxValue = automation ? automation->MaxValue() : 1.0f;
    const bool interpolate = automation ? automation->Interpolate() : true;
    const float height = float(desiredPatternCacheSizeY);
    // A parameter without range puts every value on the bottom line rather
    // than dividing by zero.
    const float range = maxValue - minValue;
    auto add = [&](float x, float y) {
        points.push_back(x);
        points.push_back(y);
    };
    float previousY = 0.0f;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const AutomationVertex& vertex = vertices[i];
        // Stopping here relies on vertices in ascending tick order.
        if (vertex.Tick >= lengthInTicks)
            break;
        // Larger values lie higher, so y is flipped: value 25 in a range of 0 to 100 with height
        // 32 gives 32 - 8 = 24.
        const float y = range != 0.0f ? height - (vertex.Value - minValue) / range * height : height;
        // The first value is held back to the left edge.
        if (i == 0 && vertex.Tick != 0)
            add(0.0f, y);
        // Without interpolation, a second point at the same tick makes a vertical step from the
        // previous value.
        if (!interpolate && i > 0)
            add(float(vertex.Tick), previousY);
        add(float(vertex.Tick), y);
        previousY = y;
    }
    // The last value runs flat to the right edge.
    if (!points.empty() && points[points.size() - 2] != float(lengthInTicks))
        add(float(lengthInTicks), points.back());
}

} // namespace ostra
