#pragma once
// One placement of a track's pattern at a bar for a number of bars.
#include <cstdint>
#include <memory>
#include <string>

#include "model/base/CumulativeCache.h"

namespace ostra {

class Pattern;
class ProjectBuffer;

struct PatternInstance {
    int32_t Bar = 0;
    int32_t Len = 0;
    ostra::Pattern* Pattern = nullptr;
    std::unique_ptr<CumulativeCache> Cache;

    int32_t BarPlusLen() const { return Bar + Len; }
    bool ContainsBar(int32_t bar) const { return Bar <= bar && bar < Bar + Len; }
    static int Comparison(const PatternInstance& a, const PatternInstance& b)
    {
        return a.Bar < b.Bar ? -1 : (a.Bar > b.Bar ? 1 : 0);
    }
    // Standalone record (clipboard data); the pattern is resolved in the
    // target project. Tracks write their instances themselves.
    void Serialize(ProjectBuffer& buffer);
    std::string ToString() const { return "Bar=" + std::to_string(Bar) + ", Len=" + std::to_string(Len); }
};

} // namespace ostra
