#pragma once
// The bar pairs of the delay picture: the dry signal at index 0, then the
// echoes, each as a level (0..1) with the alpha of its upper and lower bar.
// The bright side of the echoes shows the delay's stereo mode.
#include <array>
#include <cstdint>
#include <optional>


namespace ostra {

struct DelayBarPair {
    float level = 0.0f;
    int upperAlpha = 255;
    int lowerAlpha = 255;
};

constexpr int kDelayMaxNumBars = 16;
constexpr int kDelayFaintAlpha = 64;

std::array<DelayBarPair, kDelayMaxNumBars> DelayBarPairs(int32_t mode, float mix, float feedback);

// The rectangle of one bar in control pixels (x0, y0, x1, y1), none when the
// level rounds to no length.
struct DelayBarRect {
    int x0, y0, x1, y1;
};
std::optional<DelayBarRect> DelayBarRectangle(int index, bool lower, float level, int width, int height,
                                              int marginLarge);

} // namespace ostra
