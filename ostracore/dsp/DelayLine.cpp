#include "dsp/DelayLine.h"

#include <algorithm>

namespace oc {

DelayLine::DelayLine(int maxDelaySamples) : maxDelay_(std::max(maxDelaySamples, 1))
{
    // Room for the interpolator's neighbours on both sides of the longest delay.
    size_t size = 4;
    while (size < static_cast<size_t>(maxDelay_) + 4)
        size <<= 1;
    buffer_.assign(size, 0.0f);
    mask_ = static_cast<int>(size - 1);
    // Write moves on before it stores: the first write goes to the start.
    write_ = mask_;
}

void DelayLine::Clear()
{
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
}

} // namespace oc
