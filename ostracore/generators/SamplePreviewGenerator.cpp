/*
 * Walks position_ through the sample and interpolates between two decoded values, current_ and
 * next_. Produce runs ahead of playback: after Restart has decoded the first pair, produced_ stays
 * two above held_. The DPCM and ADPCM decoders carry state from sample to sample, so each index is
 * decoded once and in order, and going back means a full Restart. Restart uses the format, count
 * and DAC level at once, so a later change to them needs a trigger to affect the opening values.
 */
#include "generators/SamplePreviewGenerator.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

bool SamplePreviewGenerator::SetFloat(uint32_t pid, float value)
{
    if (!std::isfinite(value))
        return SynthesisVoice::SetFloat(pid, value);
    switch (pid) {
    case id::PARAM_PREVIEW_SAMPLE_FORMAT: {
        const long f = std::lround(value);
        // Values that round outside 0..4 fall back to float PCM.
        format_ = f >= 0 && f <= 4 ? static_cast<SampleFormat>(f) : SampleFormat::PcmFloat;
        return true;
    }
    case id::PARAM_PREVIEW_SAMPLE_RATE: rate_ = std::max(value, 1.0f); return true;
    case id::PARAM_PREVIEW_SAMPLE_COUNT:
        count_ = static_cast<int>(std::clamp(std::lround(value), 0L, 2147483647L));
        return true;
    case id::PARAM_PREVIEW_DPCM_DAC:
        // Takes effect at the next Restart, which passes it to the DPCM decoder.
        dacStart_ = static_cast<int>(std::clamp(std::lround(value), 0L, 127L));
        return true;
    default: return SynthesisVoice::SetFloat(pid, value);
    }
}

bool SamplePreviewGenerator::SetPointer(uint32_t pid, const void* data)
{
    if (pid == id::PARAM_PREVIEW_SAMPLE_DATA_L) {
        const bool changed = data != left_;
        // Stored before Restart, which already decodes the first two samples from it.
        left_ = data;
        if (changed)
            Restart();
        return true;
    }
    if (pid == id::PARAM_PREVIEW_SAMPLE_DATA_R) {
        right_ = static_cast<const float*>(data);
        return true;
    }
    return SynthesisVoice::SetPointer(pid, data);
}

bool SamplePreviewGenerator::Get(uint32_t pid, float& out) const
{
    if (pid != id::PARAM_PREVIEW_SAMPLE_POS)
        return false;
    // held_ can stand past the end if the count was lowered during playback, hence the cap.
    out = static_cast<float>(std::min(held_, count_));
    return true;
}

bool SamplePreviewGenerator::IsDone() const
{
    return left_ == nullptr || position_ >= count_;
}

bool SamplePreviewGenerator::Stereo() const
{
    return format_ == SampleFormat::PcmFloat && right_ != nullptr;
}

void SamplePreviewGenerator::Restart()
{
    adpcmA_.Reset();
    adpcmB_.Reset();
    dpcm_.Reset(dacStart_);
    position_ = 0.0;
    held_ = 0;
    produced_ = 0;
    if (left_ == nullptr)
        return;
    current_ = Produce();
    next_ = Produce();
}

float SamplePreviewGenerator::Produce()
{
    const int index = produced_++;
    // Past the end the value is 0, so the last sample fades towards silence over its own length.
    if (left_ == nullptr || index >= count_)
        return 0.0f;
    // count_ and index count samples, not bytes: DPCM packs eight samples into a byte, ADPCM two.
    const auto* bytes = static_cast<const uint8_t*>(left_);
    switch (format_) {
    case SampleFormat::PcmFloat: return static_cast<const float*>(left_)[index];
    case SampleFormat::Pcm7Bit: return Pcm7BitToFloat(bytes[index]);
    case SampleFormat::Dpcm: {
        // A sample is the level before its own bit moves it.
        const float value = dpcm_.LevelFloat();
        dpcm_.Decode(DpcmBitAt(bytes, static_cast<size_t>(index)));
        return value;
    }
    case SampleFormat::AdpcmA: return adpcmA_.DecodeFloat(AdpcmNibbleAt(bytes, static_cast<size_t>(index)));
    case SampleFormat::AdpcmB: return adpcmB_.DecodeFloat(AdpcmNibbleAt(bytes, static_cast<size_t>(index)));
    }
    return 0.0f;
}

float SamplePreviewGenerator::RightAt(int index) const
{
    return index < count_ ? right_[index] : 0.0f;
}

int SamplePreviewGenerator::Synthesize(float* left, float* right, int n)
{
    const bool stereo = Stereo();
    if (IsDone()) {
        std::fill(left, left + n, 0.0f);
        std::fill(right, right + n, 0.0f);
        return stereo ? 2 : 1;
    }
    // A 16000 Hz sample on a 48000 Hz output moves a third of a sample per frame.
    const double step = rate_ / sampleRate_;
    for (int i = 0; i < n; ++i) {
        if (position_ >= count_) {
            left[i] = right[i] = 0.0f;
            continue;
        }
        const float frac = static_cast<float>(position_ - held_);
        left[i] = current_ + frac * (next_ - current_);
        if (stereo) {
            const float a = RightAt(held_);
            right[i] = a + frac * (RightAt(held_ + 1) - a);
        }
        position_ += step;
        // A step above 1 passes several samples in one frame, and the skipped ones must still be
        // decoded to keep the decoder state right. At step 2 this runs twice per frame.
        while (held_ + 1 <= position_ && held_ < count_) {
            ++held_;
            current_ = next_;
            next_ = Produce();
        }
    }
    return stereo ? 2 : 1;
}

} // namespace oc
