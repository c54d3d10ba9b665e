/*
 * Renders a pitched sample into raw channel blocks, which the base class then scales and pans.
 * SetFloat stores parameters for the next block, and filter changes only mark the coefficients
 * stale. Synthesize derives a step per output frame, then alternates fast runs sized by PlainRun
 * with single checked frames near the loop seam or the end. Both paths advance the same position_,
 * so they can follow each other at any frame. The sample data is not copied, so the caller's
 * buffers must stay readable while the voice plays.
 */
#include "generators/PcmGenerator.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

// Rounds halves away from zero, so 2.5 gives 3, and clamps while still in long: where long has 64
// bits, 3e9 becomes 2147483647 instead of overflowing the int.
int RoundToInt(float value)
{
    return static_cast<int>(std::clamp(std::lround(value), -2147483647L, 2147483647L));
}

} // namespace

bool PcmGenerator::SetFloat(uint32_t pid, float value)
{
    // Infinities and NaN go to the base class, so they do not reach the fields set below.
    if (!std::isfinite(value))
        return SynthesisVoice::SetFloat(pid, value);
    switch (pid) {
    case id::PARAM_PCM_DATA_NUM_SAMPLES: count_ = std::max(RoundToInt(value), 0); return true;
    case id::PARAM_PCM_DATA_SAMPLE_RATE: dataRate_ = std::max(value, 0.0f); return true;
    case id::PARAM_PCM_ROOT_FREQUENCY: rootFrequency_ = value; return true;
    case id::PARAM_PCM_LOOP_START: loopStart_ = RoundToInt(value); return true;
    case id::PARAM_PCM_LOOP_END: loopEnd_ = RoundToInt(value); return true;
    case id::PARAM_PCM_LOOP_MODE: loopMode_ = value != 0.0f; return true;
    case id::PARAM_PCM_FILTER_TYPE:
        filterType_ = RoundToInt(value);
        filterDirty_ = true;
        return true;
    case id::PARAM_PCM_FILTER_FREQ:
        // Accumulates with |=, so an unchanged value cannot clear a mark left by an earlier write.
        filterDirty_ |= value != filterFrequency_;
        filterFrequency_ = value;
        return true;
    case id::PARAM_PCM_FILTER_Q:
        filterDirty_ |= value != filterQ_;
        filterQ_ = value;
        return true;
    default: return SynthesisVoice::SetFloat(pid, value);
    }
}

bool PcmGenerator::SetPointer(uint32_t pid, const void* data)
{
    const auto* samples = static_cast<const float*>(data);
    if (pid == id::PARAM_PCM_DATA_L) {
        // A different sample starts from its beginning, even when its data
        // arrives after the trigger.
        if (samples != left_) {
            position_ = 0.0;
            ended_ = false;
        }
        left_ = samples;
        return true;
    }
    // A new right pointer does not rewind, unlike the left one. Null makes the voice mono.
    if (pid == id::PARAM_PCM_DATA_R) {
        right_ = samples;
        return true;
    }
    return SynthesisVoice::SetPointer(pid, data);
}

bool PcmGenerator::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_PCM_SAMPLE_POS)
        return false;
    out = static_cast<float>(std::floor(position_));
    return true;
}

void PcmGenerator::Trigger()
{
    position_ = 0.0;
    ended_ = false;
}

bool PcmGenerator::IsDone() const
{
    // A loop wraps without setting ended_. Once set, ended_ stays until a trigger or a new left
    // pointer, even if looping is switched on later.
    return left_ == nullptr || count_ <= 0 || ended_;
}

int PcmGenerator::PlayEnd() const
{
    // A loop end of zero or less means the whole sample, and one beyond the data is cut to count_:
    // 5000 with 4000 samples gives 4000.
    return loopEnd_ > 0 ? std::min(loopEnd_, count_) : count_;
}

bool PcmGenerator::Looping() const
{
    // The start must lie strictly before the end, which keeps the loop length used as a divisor at
    // least 1.
    return loopMode_ && loopStart_ >= 0 && loopStart_ < PlayEnd();
}

float PcmGenerator::ValueAt(const float* data, int index) const
{
    // Folds an index past the seam back into the loop: with start 100 and end 104, index 105 reads
    // 101.
    if (Looping() && index >= PlayEnd())
        index = loopStart_ + (index - PlayEnd()) % (PlayEnd() - loopStart_);
    return index < count_ ? data[index] : 0.0f;
}

void PcmGenerator::UpdateFilters()
{
    const BiquadCoefficients c =
        BiquadCoefficients::ForFilterType(filterType_, filterFrequency_, filterQ_, sampleRate_);
    filterLeft_.SetCoefficients(c);
    filterRight_.SetCoefficients(c);
    filterDirty_ = false;
}

int PcmGenerator::PlainRun(double step, int end, int limit) const
{
    // Frame k also reads k + 1, so plain reads stop before end - 1. With end 100, position 10 and
    // step 2, room is 89 and the result is 43 frames.
    const double room = static_cast<double>(end - 1) - position_;
    if (!(room > 0.0))
        return 0;
    if (step == 0.0)
        return limit;
    // A step too small to tell from the position's rounding takes the
    // checked way.
    if (!(step > 1e-6))
        return 0;
    // One frame short of the exact count, so that the rounding of the
    // running position cannot carry a read past the last plain pair.
    const double frames = room / step - 1.0;
    // The cap is applied in double, before the cast, because a tiny step can give a count too
    // large for an int.
    return frames <= 0.0 ? 0 : static_cast<int>(std::min(frames, static_cast<double>(limit)));
}

template <bool kStereo>
void PcmGenerator::ReadPlain(float* left, float* right, int frames, double step)
{
    for (int i = 0; i < frames; ++i) {
        const int k = static_cast<int>(position_);
        const float frac = static_cast<float>(position_ - k);
        const float a = left_[k];
        left[i] = a + frac * (left_[k + 1] - a);
        if constexpr (kStereo) {
            const float b = right_[k];
            right[i] = b + frac * (right_[k + 1] - b);
        }
        position_ += step;
    }
}

void PcmGenerator::ReadChecked(float* left, float* right, double step, bool looping, int end)
{
    if (ended_) {
        *left = *right = 0.0f;
        return;
    }
    const int k = static_cast<int>(position_);
    const float frac = static_cast<float>(position_ - k);
    // Away from the loop seam and the end both neighbours are plain reads.
    const bool inside = k + 1 < end;
    const float a = left_[k];
    *left = a + frac * ((inside ? left_[k + 1] : ValueAt(left_, k + 1)) - a);
    if (right_) {
        const float b = right_[k];
        *right = b + frac * ((inside ? right_[k + 1] : ValueAt(right_, k + 1)) - b);
    }
    position_ += step;
    if (looping) {
        // fmod keeps the fraction and copes with steps longer than the loop: with start 100 and
        // end 104, position 109.5 becomes 101.5.
        if (position_ >= end)
            position_ = loopStart_ + std::fmod(position_ - end, static_cast<double>(end - loopStart_));
    } else if (position_ >= count_) {
        ended_ = true;
    }
}

int PcmGenerator::Synthesize(float* left, float* right, int n)
{
    if (filterDirty_)
        UpdateFilters();
    const bool stereo = right_ != nullptr;
    if (IsDone()) {
        std::fill(left, left + n, 0.0f);
        std::fill(right, right + n, 0.0f);
    } else {
        // Data at 44100 Hz played an octave above its root into a 48000 Hz output steps 1.8375
        // samples per frame. A root of zero or less gives step 0, which holds the position.
        const double step = rootFrequency_ > 0.0 ? dataRate_ * (frequency_ / rootFrequency_) / sampleRate_ : 0.0;
        const bool looping = Looping();
        const int end = looping ? PlayEnd() : count_;
        // Runs of plain frames between the frames that need the checks.
        for (int i = 0; i < n;) {
            const int run = ended_ ? 0 : PlainRun(step, end, n - i);
            if (run > 0) {
                if (stereo)
                    ReadPlain<true>(left + i, right + i, run, step);
                else
                    ReadPlain<false>(left + i, right + i, run, step);
                i += run;
                continue;
            }
            ReadChecked(left + i, right + i, step, looping, end);
            ++i;
        }
    }
    // Silence from a finished sample passes through here too, so the filter can ring out.
    if (filterType_ != 0) {
        for (int i = 0; i < n; ++i)
            left[i] = filterLeft_.Process(left[i]);
        if (stereo)
            for (int i = 0; i < n; ++i)
                right[i] = filterRight_.Process(right[i]);
    }
    return stereo ? 2 : 1;
}

} // namespace oc
