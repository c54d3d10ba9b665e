#pragma once
// Packs a breakpoint curve the way the program hands FM operator curves
// over: the signed vertex count (negative with smooth-step), then per
// segment x, y, shape exponent 2^|power| (negative when the power bends
// against the segment's direction), inverse width (negative for a straight
// segment), and the last vertex as x, y, 0, 0.
#include <algorithm>
#include <cmath>
#include <vector>

namespace oc::testing {

struct CurvePoint {
    float x, y;
};

inline std::vector<float> PackCurve(const std::vector<CurvePoint>& v, const std::vector<float>& powers,
                                    bool smoothStep = false)
{
    std::vector<float> out(2048, 0.0f);
    const int n = static_cast<int>(v.size());
    out[0] = smoothStep ? -static_cast<float>(n) : static_cast<float>(n);
    for (int i = 0; i + 1 < n; ++i) {
        const float p = powers[static_cast<size_t>(i)];
        const CurvePoint a = v[static_cast<size_t>(i)], b = v[static_cast<size_t>(i) + 1];
        const bool flat = (!smoothStep && std::fabs(p) < 0.001f) || std::fabs(a.x - b.x) < 0.001f ||
                          std::fabs(a.y - b.y) < 0.001f;
        float e = std::exp2(std::fabs(p));
        if ((p < 0.0f) != (a.y > b.y))
            e = -e;
        float w = 1.0f / std::max(1e-8f, b.x - a.x);
        if (flat)
            w = -w;
        float* s = &out[static_cast<size_t>(4 * i + 1)];
        s[0] = a.x, s[1] = a.y, s[2] = e, s[3] = w;
    }
    float* last = &out[static_cast<size_t>(4 * (n - 1) + 1)];
    last[0] = v.back().x, last[1] = v.back().y;
    return out;
}

// The square wave preset: +1 for the first half period, -1 for the second.
inline std::vector<float> PackedSquare50()
{
    return PackCurve({{0, 1}, {0.5f, 1}, {0.5f, -1}, {1, -1}}, {0, 0, 0});
}

} // namespace oc::testing
