#include "system/BlockPasses.h"

#include <cstdint>
#include <cstring>

#include "dsp/ProcessorVariants.h"
#include "system/Meter.h"
#include "system/RenderBlock.h"

namespace oc::block {

namespace {

using Eight = float __attribute__((vector_size(8 * sizeof(float))));
using Bits = int32_t __attribute__((vector_size(8 * sizeof(int32_t))));
using Lanes = Bits;

// Each magnitude is the value with its sign bit cleared; the largest is kept
// eight floats at a time (a plain or-reduction of comparisons stays scalar).
// A NaN compares false and is never kept.
[[gnu::always_inline]] inline void KeepLarger(Eight& peak, Eight value)
{
    constexpr int32_t kNoSign = 0x7FFFFFFF;
    const Bits noSign = {kNoSign, kNoSign, kNoSign, kNoSign, kNoSign, kNoSign, kNoSign, kNoSign};
    const Eight magnitude = reinterpret_cast<Eight>(reinterpret_cast<Bits>(value) & noSign);
    peak = magnitude > peak ? magnitude : peak;
}

// Each lane of `peak` becomes itself or the lane `order` moves onto it,
// whichever is larger. (Vectors by reference: passed by value, their ABI
// would differ between the builds for each processor.)
[[gnu::always_inline]] inline void FoldToLarger(Eight& peak, const Lanes& order)
{
    const Eight moved = __builtin_shuffle(peak, order);
    peak = moved > peak ? moved : peak;
}

// The lanes' largest by halving (the peak holds no NaN, so taking the larger
// of two lanes loses nothing), then one comparison.
[[gnu::always_inline]] inline bool BeyondFullScale(Eight peak)
{
    FoldToLarger(peak, Lanes{4, 5, 6, 7, 0, 1, 2, 3});
    FoldToLarger(peak, Lanes{2, 3, 0, 1, 6, 7, 4, 5});
    FoldToLarger(peak, Lanes{1, 0, 3, 2, 5, 4, 7, 6});
    return peak[0] > 1.0f;
}

// How a block reaches where it goes.
enum class Passing { Add, CopyAsSum, CopyBits };

// Passes a block on in one pass: adding to a block, copying as an addition
// to zeros (a -0.0 becomes +0.0), or copying the bits. With `kMetered`, also
// meters it and returns the block's energy (else 0). With `peak`, also keeps
// the largest magnitude passed on.
template <Passing kPassing, bool kMetered>
[[gnu::always_inline]] inline double Pass(const float* stereo, float* destination, Eight* peak = nullptr)
{
    const Eight zero = {};
    Eight energy = {};
    for (int i = 0; i < kFloats; i += 8) {
        Eight a;
        std::memcpy(&a, stereo + i, sizeof a);
        if constexpr (kMetered)
            energy += a * a;
        if constexpr (kPassing == Passing::Add) {
            Eight x;
            std::memcpy(&x, destination + i, sizeof x);
            a = x + a;
        } else if constexpr (kPassing == Passing::CopyAsSum) {
            a = a + zero;
        }
        if (peak)
            KeepLarger(*peak, a);
        std::memcpy(destination + i, &a, sizeof a);
    }
    if constexpr (!kMetered)
        return 0.0;
    return Meter::BlockEnergy(__builtin_shufflevector(energy, energy, 0, 1, 2, 3),
                              __builtin_shufflevector(energy, energy, 4, 5, 6, 7));
}

} // namespace

OC_PROCESSOR_VARIANTS
double MeterAndAdd(const float* stereo, float* destination)
{
    return Pass<Passing::Add, true>(stereo, destination);
}

OC_PROCESSOR_VARIANTS
double MeterAndCopySum(const float* stereo, float* destination)
{
    return Pass<Passing::CopyAsSum, true>(stereo, destination);
}

OC_PROCESSOR_VARIANTS
double MeterAndCopy(const float* stereo, float* destination)
{
    return Pass<Passing::CopyBits, true>(stereo, destination);
}

OC_PROCESSOR_VARIANTS
bool MeterAndCopySumInPlaceExceeding(float* stereo, double& energy)
{
    Eight peak = {};
    energy = Pass<Passing::CopyAsSum, true>(stereo, stereo, &peak);
    return BeyondFullScale(peak);
}

OC_PROCESSOR_VARIANTS
void AddUnmetered(const float* stereo, float* destination)
{
    Pass<Passing::Add, false>(stereo, destination);
}

OC_PROCESSOR_VARIANTS
void CopySumUnmetered(const float* stereo, float* destination)
{
    Pass<Passing::CopyAsSum, false>(stereo, destination);
}

OC_PROCESSOR_VARIANTS
bool CopySumInPlaceExceeding(float* stereo)
{
    Eight peak = {};
    Pass<Passing::CopyAsSum, false>(stereo, stereo, &peak);
    return BeyondFullScale(peak);
}

OC_PROCESSOR_VARIANTS
bool ExceedsFullScale(const float* stereo)
{
    Eight peak = {};
    for (int i = 0; i < kFloats; i += 8) {
        Eight x;
        std::memcpy(&x, stereo + i, sizeof x);
        KeepLarger(peak, x);
    }
    return BeyondFullScale(peak);
}

} // namespace oc::block
