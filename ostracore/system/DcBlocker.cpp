#include "system/DcBlocker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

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

void DcBlocker::Process(float* stereo, int frames)
{
    if (!on_)
        return;
    // Both sides at once, one per lane, with the states in registers: the
    // same sums as one side at a time, which stores to the signal would
    // otherwise make the compiler reload every sample.
    using Doubles = double __attribute__((vector_size(2 * sizeof(double))));
    using Floats = float __attribute__((vector_size(2 * sizeof(float))));
    using Mask = long long __attribute__((vector_size(2 * sizeof(long long))));
    const Doubles pole = {pole_, pole_};
    const Doubles flushBelow = {1e-30, 1e-30};
    const Mask magnitude = {0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL};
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
