#pragma once
// Four vectors of four floats turned into their columns in place: four
// frames of four lanes become four lanes of four frames, or back. Shuffles
// only, so every value passes unchanged.
namespace oc {

using TransposedQuad = float __attribute__((vector_size(4 * sizeof(float))));

inline void TransposeQuads(TransposedQuad (&rows)[4])
{
    using Mask = int __attribute__((vector_size(4 * sizeof(int))));
    const Mask low = {0, 4, 1, 5}, high = {2, 6, 3, 7};
    const Mask front = {0, 1, 4, 5}, back = {2, 3, 6, 7};
    const TransposedQuad t0 = __builtin_shuffle(rows[0], rows[1], low), t1 = __builtin_shuffle(rows[0], rows[1], high);
    const TransposedQuad t2 = __builtin_shuffle(rows[2], rows[3], low), t3 = __builtin_shuffle(rows[2], rows[3], high);
    rows[0] = __builtin_shuffle(t0, t2, front);
    rows[1] = __builtin_shuffle(t0, t2, back);
    rows[2] = __builtin_shuffle(t1, t3, front);
    rows[3] = __builtin_shuffle(t1, t3, back);
}

} // namespace oc
