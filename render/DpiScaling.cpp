/*
 * Settles the window and font scaling on one of a fixed list of percentages, taken from the
 * desktop setting or, when that is 0, from the content scale. It also rounds scaled values to
 * whole pixels.
 */
#include "render/DpiScaling.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/settings/Settings.h"

namespace ostra {

int DpiScaling::RoundToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // In the default rounding mode halves go to the even number: 2.5 gives 2, 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    // Clamped before the cast, because converting an out-of-range double to int is undefined.
    if (rounded >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int(rounded);
}

namespace {

constexpr std::array<int, 7> kAvailableDesktopScalings = {100, 125, 150, 175, 200, 225, 250};

} // namespace

DpiScaling::DpiScaling(float contentScale)
{
    detectedScaling = SnapScalingToAvailableValues(contentScale);
    const int desktop = Settings::DpiScalingDesktop;
    windowScaling = desktop == 0 ? detectedScaling : SnapScalingToAvailableValues(desktop / 100.0f);
    fontScaling = windowScaling;
}

std::span<const int> DpiScaling::GetAvailableScalings() { return kAvailableDesktopScalings; }

float DpiScaling::SnapScalingToAvailableValues(float scaling)
{
    int best = kAvailableDesktopScalings[0];
    float bestDistance = std::numeric_limits<float>::max();
    for (const int percent : kAvailableDesktopScalings) {
        const float distance = std::abs(percent / 100.0f - scaling);
        // A tie keeps the earlier, smaller entry. Scalings beyond the list end at its limits, so
        // 3.0 gives 2.5.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = percent;
        }
    }
    return best / 100.0f;
}

int DpiScaling::ScaleCustom(float value, float factor)
{
    const float product = value * factor;
    return RoundToInt(double(product));
}

} // namespace ostra
