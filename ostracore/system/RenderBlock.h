#pragma once
// Every render works in blocks of this many stereo frames.
#include <array>
#include <cstring>

namespace oc {

inline constexpr int kBlockFrames = 32;
using StereoBlock = std::array<float, 2 * kBlockFrames>;

// Block helpers in vectors of four. A plain fill of one block becomes a
// string store whose start-up costs more than the sixteen stores it saves.
namespace block {

using Quad = float __attribute__((vector_size(4 * sizeof(float))));
inline constexpr int kFloats = 2 * kBlockFrames;

inline void Clear(float* out)
{
    Quad zero = {};
#if defined(__SSE__)
    // Hidden from the optimiser, which would turn the stores back into the
    // string store.
    asm("" : "+x"(zero));
#endif
    for (int i = 0; i < kFloats; i += 4)
        std::memcpy(out + i, &zero, sizeof zero);
}

// out = in + 0: the same bits as adding `in` to a cleared block (a -0.0
// becomes +0.0), without clearing and reading the block first.
inline void CopySum(float* out, const float* in)
{
    const Quad zero = {};
    for (int i = 0; i < kFloats; i += 4) {
        Quad x;
        std::memcpy(&x, in + i, sizeof x);
        x += zero;
        std::memcpy(out + i, &x, sizeof x);
    }
}

inline void Add(float* out, const float* in)
{
    for (int i = 0; i < kFloats; i += 4) {
        Quad x, y;
        std::memcpy(&x, in + i, sizeof x);
        std::memcpy(&y, out + i, sizeof y);
        y += x;
        std::memcpy(out + i, &y, sizeof y);
    }
}

// out += 0: what adding a silent block does (a -0.0 becomes +0.0).
inline void AddSilence(float* out)
{
    CopySum(out, out);
}

} // namespace block

} // namespace oc
