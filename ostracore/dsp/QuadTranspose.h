#pragma once
// Four vectors of four floats turned into their columns in place: four
// frames of four lanes become four lanes of four frames, or back. Vectors of
// eight floats are two such blocks side by side, each half turned on its
// own. Shuffles only, so every value passes unchanged.
#include <type_traits>

namespace oc {

using TransposedQuad = float __attribute__((vector_size(4 * sizeof(float))));

// Always inlined, so that each processor's build of a caller keeps its own
// shuffles.
template <class Vector>
[[gnu::always_inline]] inline void TransposeQuads(Vector (&rows)[4])
{
    using QuadMask = int __attribute__((vector_size(4 * sizeof(int))));
    using OctetMask = int __attribute__((vector_size(8 * sizeof(int))));
    using Mask = std::conditional_t<sizeof(Vector) == sizeof(QuadMask), QuadMask, OctetMask>;
    static_assert(sizeof(Vector) == 4 * sizeof(float) || sizeof(Vector) == 8 * sizeof(float));
    Mask low, high, front, back;
    if constexpr (sizeof(Vector) == 4 * sizeof(float)) {
        low = Mask{0, 4, 1, 5}, high = Mask{2, 6, 3, 7};
        front = Mask{0, 1, 4, 5}, back = Mask{2, 3, 6, 7};
    } else {
        low = Mask{0, 8, 1, 9, 4, 12, 5, 13}, high = Mask{2, 10, 3, 11, 6, 14, 7, 15};
        front = Mask{0, 1, 8, 9, 4, 5, 12, 13}, back = Mask{2, 3, 10, 11, 6, 7, 14, 15};
    }
    const Vector t0 = __builtin_shuffle(rows[0], rows[1], low), t1 = __builtin_shuffle(rows[0], rows[1], high);
    const Vector t2 = __builtin_shuffle(rows[2], rows[3], low), t3 = __builtin_shuffle(rows[2], rows[3], high);
    rows[0] = __builtin_shuffle(t0, t2, front);
    rows[1] = __builtin_shuffle(t0, t2, back);
    rows[2] = __builtin_shuffle(t1, t3, front);
    rows[3] = __builtin_shuffle(t1, t3, back);
}

} // namespace oc
