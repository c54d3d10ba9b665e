/*
 * Turns delay settings into bar data without drawing anything. DelayBarPairs computes a level and
 * two alphas per bar pair, and DelayBarRectangle then maps one level to pixels above or below the
 * middle line.
 */
#include "editors/instrument/controls/DelayBars.h"

#include <cmath>
#include <utility>

#include "generators/effects/DelayMode.h"

namespace ostra {

std::array<DelayBarPair, kDelayMaxNumBars> DelayBarPairs(int32_t mode, float mix, float feedback)
{
    const bool stereo = mode != DelayMode::Normal;
    std::array<DelayBarPair, kDelayMaxNumBars> pairs;
    pairs[0] = {std::sqrt(1.0f - mix), stereo ? kDelayFaintAlpha : 255, 255};
    int upper = 255;
    int lower = stereo ? kDelayFaintAlpha : 255;
    for (int k = 1; k < kDelayMaxNumBars; k++) {
        // With mix 0.25 and feedback 0.25 the echo levels are 0.5, 0.25, 0.125 and so on, as the
        // root halves what feedback quarters.
        pairs[size_t(k)] = {std::sqrt(mix * std::pow(feedback, float(k - 1))), upper, lower};
        // Swapping after each echo makes the bright side alternate, upper first. A stereo mode
        // other than this one keeps the upper side bright throughout.
        if (mode == DelayMode::PingPing)
            std::swap(upper, lower);
    }
    return pairs;
}

std::optional<DelayBarRect> DelayBarRectangle(int index, bool lower, float level, int width, int height,
                                              int marginLarge)
{
    // Sixteen slots share the width inside the margins: width 176 with margin 8 leaves 160, so
    // bars start 10 pixels apart and are 5 wide.
    const int e = 2 * marginLarge;
    const float spacing = float(width - e) * 0.0625f;
    const int barWidth = int(std::nearbyint(spacing * 0.5f));
    const float rounded = std::round(float((height - e) / 2) * level);
    // Also rejects the NaN of a mix outside 0..1.
    if (!(rounded >= 1.0f))
        return std::nullopt;
    const int length = int(rounded);
    const int x = e + int(std::round(float(index) * spacing));
    const int y = height / 2;
    if (lower)
        return DelayBarRect{x, y + 1, x + barWidth, y + length};
    return DelayBarRect{x, y - length, x + barWidth, y - 1};
}

} // namespace ostra
