#pragma once
// The rows of a parameter's value axis in an editor of a given height, zoom,
// scroll and top and bottom margins. The grid range is read once: its
// callbacks are too slow for every vertex of a frame, and each row is then
// arithmetic alone.
#include <cmath>
#include <cstdint>

namespace ostra {

class IParameterProvider;
class ParameterInfo;

struct ParameterValueRows {
    float gridMin = 0.0f;
    float range = 1.0f;
    // The rows the grid range covers, and where its maximum lies.
    double span = 0.0;
    double offset = 0.0;

    static ParameterValueRows For(const ParameterInfo& param, IParameterProvider* owner, int32_t height,
                                  int32_t scrollY, float zoomY, int32_t margin);

    float Row(float value) const
    {
        // An empty grid range puts every value on the grid minimum's row.
        const double fraction = range == 0.0f ? 0.0 : double(value - gridMin) / range;
        return float(std::nearbyint((1.0 - fraction) * span + offset));
    }
};

} // namespace ostra
