#pragma once
// The points a waveform drew for its column bands, kept beside the array
// they came from. A redraw over the same band edges (the view did not move,
// only something drawn over it changed) draws them again instead of asking
// the pyramid for every band; any other edges find them anew.
#include <cstdint>
#include <vector>

namespace ostra {

class SampleWaveformBands {
public:
    struct Point {
        int32_t index;
        float value;
    };

    bool Holds(const std::vector<int32_t>& edges) const { return valid && edges == bandEdges; }
    void Clear()
    {
        valid = false;
        bandEdges.clear();
        points.clear();
    }
    void Start(const std::vector<int32_t>& edges)
    {
        bandEdges = edges;
        points.clear();
        valid = true;
    }
    void Add(int32_t index, float value) { points.push_back({index, value}); }
    const std::vector<Point>& Points() const { return points; }

private:
    bool valid = false;
    std::vector<int32_t> bandEdges;
    std::vector<Point> points;
};

} // namespace ostra
