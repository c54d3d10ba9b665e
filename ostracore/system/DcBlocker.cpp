#include "system/DcBlocker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "dsp/ProcessorVariants.h"

namespace oc {

void DcBlocker::Configure(float frequency, float sampleRate)
{
    const bool wasOn = on_;
    on_ = std::isfinite(frequency) && frequency > 0.0f;
    if (!on_)
        return;
    pole_ = std::exp(-2.0 * std::numbers::pi * std::min(frequency, sampleRate * 0.25f) / sampleRate);
    if (!wasOn)
        lastIn_[0] = lastIn_[1] = lastOut_[0] = lastOut_[1] = 0.0;
}

namespace {

using Doubles = double __attribute__((vector_size(2 * sizeof(double))));
using Floats = float __attribute__((vector_size(2 * sizeof(float))));
using Mask = long long __attribute__((vector_size(2 * sizeof(long long))));
// Two frames' worth of each.
using FourDoubles = double __attribute__((vector_size(4 * sizeof(double))));
using FourFloats = float __attribute__((vector_size(4 * sizeof(float))));
using FourMasks = long long __attribute__((vector_size(4 * sizeof(long long))));

constexpr double kFlushBelow = 1e-30;
constexpr long long kMagnitude = 0x7FFFFFFFFFFFFFFFLL;

} // namespace

void DcBlocker::Process(float* stereo, int frames)
{
    if (!on_)
        return;
    int done = 0;
    for (; done + kRun <= frames; done += kRun)
        if (!ProcessRunUnflushed(stereo + 2 * done))
            ProcessRunFlushing(stereo + 2 * done, kRun);
    if (done < frames)
        ProcessRunFlushing(stereo + 2 * done, frames - done);
}

OC_PROCESSOR_VARIANTS
bool DcBlocker::ProcessRunUnflushed(float* stereo)
{
    // The flush sets a value below 1e-30 to +0.0 and leaves every other
    // value as it is, so on a run where it would change none (no tiny value
    // other than +0.0 itself, by far the usual case, silence included) the
    // recursion without it gives the same values bit for bit. The recursion
    // then is one product and one sum a step, two frames widened at a time,
    // and the test and the narrowing run afterwards, two frames to a vector.
    const Doubles pole = {pole_, pole_};
    Doubles lastIn = {lastIn_[0], lastIn_[1]}, lastOut = {lastOut_[0], lastOut_[1]};
    FourDoubles out[kRun / 2];
    for (int k = 0; k < kRun / 2; ++k) {
        FourFloats in;
        std::memcpy(&in, stereo + 4 * k, sizeof in);
        const FourDoubles x = __builtin_convertvector(in, FourDoubles);
        const Doubles first = __builtin_shufflevector(x, x, 0, 1), second = __builtin_shufflevector(x, x, 2, 3);
        const Doubles y = first - lastIn + pole * lastOut;
        lastOut = second - first + pole * y;
        lastIn = second;
        out[k] = __builtin_shufflevector(y, lastOut, 0, 1, 2, 3);
    }
    // What the flush would change: the bits of each value it would set to
    // +0.0, none of them for +0.0 itself (a NaN is below nothing).
    const FourMasks noSign = {kMagnitude, kMagnitude, kMagnitude, kMagnitude};
    const FourDoubles flushBelow = {kFlushBelow, kFlushBelow, kFlushBelow, kFlushBelow};
    FourMasks changed = {};
    for (int k = 0; k < kRun / 2; ++k) {
        const FourMasks bits = reinterpret_cast<FourMasks>(out[k]);
        changed |= bits & (reinterpret_cast<FourDoubles>(bits & noSign) < flushBelow);
    }
    const Mask halves = __builtin_shufflevector(changed, changed, 0, 1) | __builtin_shufflevector(changed, changed, 2, 3);
    if ((halves[0] | halves[1]) != 0)
        return false;
    for (int k = 0; k < kRun / 2; ++k) {
        const FourFloats narrow = __builtin_convertvector(out[k], FourFloats);
        std::memcpy(stereo + 4 * k, &narrow, sizeof narrow);
    }
    lastIn_[0] = lastIn[0], lastIn_[1] = lastIn[1];
    lastOut_[0] = lastOut[0], lastOut_[1] = lastOut[1];
    return true;
}

void DcBlocker::ProcessRunFlushing(float* stereo, int frames)
{
    // Both sides at once, one per lane, with the states in registers: the
    // same sums as one side at a time, which stores to the signal would
    // otherwise make the compiler reload every sample.
    const Doubles pole = {pole_, pole_};
    const Doubles flushBelow = {kFlushBelow, kFlushBelow};
    const Mask magnitude = {kMagnitude, kMagnitude};
    Doubles lastIn = {lastIn_[0], lastIn_[1]}, lastOut = {lastOut_[0], lastOut_[1]};
    for (int i = 0; i < frames; ++i) {
        Floats in;
        std::memcpy(&in, stereo + 2 * i, sizeof in);
        const Doubles x = __builtin_convertvector(in, Doubles);
        Doubles y = x - lastIn + pole * lastOut;
        // Tiny values would decay into denormals; a NaN is kept, as it is
        // not below anything.
        const Doubles size = reinterpret_cast<Doubles>(reinterpret_cast<Mask>(y) & magnitude);
        y = reinterpret_cast<Doubles>(reinterpret_cast<Mask>(y) & ~(size < flushBelow));
        lastIn = x;
        lastOut = y;
        const Floats out = __builtin_convertvector(y, Floats);
        std::memcpy(stereo + 2 * i, &out, sizeof out);
    }
    lastIn_[0] = lastIn[0], lastIn_[1] = lastIn[1];
    lastOut_[0] = lastOut[0], lastOut_[1] = lastOut[1];
}

} // namespace oc
