#include "render/DpiScaling.h"

#include <cmath>
#include <limits>

namespace ostra {

int DpiScaling::RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value);
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int(rounded);
}

int DpiScaling::ScaleCustom(float value, float factor)
{
    const float product = value * factor;
    return RoundToInt(double(product));
}

} // namespace ostra
