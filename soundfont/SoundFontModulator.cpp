/*
 * Evaluates one modulator record: two source values are curved, multiplied together and by the
 * amount, and optionally made absolute. When linked inputs are registered, their rescaled sum
 * takes the place of the primary source. Inputs must be registered before evaluation, and
 * ClearOutput resets a pass while keeping that count.
 */
#include "soundfont/SoundFontModulator.h"

#include <cmath>
#include <cstdlib>

#include "soundfont/SoundFontController.h"

namespace ostra {

// Copies the record fields only; index goes back to -1 and the evaluation state starts empty.
SoundFontModulator SoundFontModulator::Clone() const
{
    SoundFontModulator copy;
    copy.source = source;
    copy.dest = dest;
    copy.amount = amount;
    copy.amountSource = amountSource;
    copy.transform = transform;
    return copy;
}

bool SoundFontModulator::IsIdentical(const SoundFontModulator& other) const
{
    return source == other.source && dest == other.dest && amountSource == other.amountSource &&
           transform == other.transform;
}

float SoundFontModulator::ComputeOutput(const SoundFontControllerContext& context)
{
    float a;
    // Linked inputs are rescaled from their combined range to 0..127: a sum of 50 within -100..100
    // gives 150 * 127 / 200 = 95.25. An empty range gives 0 instead of a division by zero.
    if (inputsCount > 0)
        a = minSum == maxSum ? 0.0f : (valueSum - float(minSum)) * 127.0f / float(maxSum - minSum);
    else
        a = source.GetValue(context);
    const float b = amountSource.GetValue(context);
    const float d = a < 0.0f ? 0.0f : source.TransformValue(a);
    const float e = b < 0.0f ? 0.0f : amountSource.TransformValue(b);
    float output = e * d * float(amount);
    if (transform == int32_t(SoundFontTransformType::AbsoluteValue))
        output = std::fabs(output);
    computed = true;
    return output;
}

void SoundFontModulator::GetRange(int32_t& min, int32_t& max) const
{
    // Widened first, so that negating -32768 stays in range.
    const int32_t value = amount;
    if (transform == int32_t(SoundFontTransformType::AbsoluteValue)) {
        min = 0;
        max = std::abs(value);
        return;
    }
    const bool bipolar = source.IsBipolar() || amountSource.IsBipolar();
    if (value < 0) {
        min = value;
        max = bipolar ? -value : 0;
    } else {
        min = bipolar ? -value : 0;
        max = value;
    }
}

void SoundFontModulator::ClearOutput()
{
    computed = false;
    valueSum = 0.0f;
    minSum = 0;
    maxSum = 0;
    inputsReceived = 0;
}

void SoundFontModulator::AddInput(float value, int32_t min, int32_t max)
{
    valueSum += value;
    minSum += min;
    maxSum += max;
    ++inputsReceived;
}

std::string SoundFontModulator::ToString() const
{
    return source.ToString() + " x " + amountSource.ToString() + " x " + std::to_string(amount) + " -> " +
           std::to_string(transform) + " -> " + dest.ToString();
}

} // namespace ostra
