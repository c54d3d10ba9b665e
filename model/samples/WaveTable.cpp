/*
 * Fills the 16-bit values of a table either from a computed preset shape or from a stretch of a
 * sample's frames, scaled to the owning set's bit depth. The setters for sample, period, offset
 * and normalizing all end in Resample, which marks the content Custom; SetFromPreset in turn drops
 * the sample for every other preset. That pairing decides what Resize does: it redraws a preset,
 * recuts a sample, or leaves hand-edited values standing.
 */
#include "model/samples/WaveTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "model/base/CorruptedDataError.h"
#include "model/instruments/Generator.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {

namespace {

// Rounds by the current mode, by default ties to even: the sine's midpoint at 8 bits, 127.5,
// becomes 128.
int16_t RoundEven(float value)
{
    return int16_t(std::nearbyint(value));
}

// The first position of a pulse preset that holds the top value.
int32_t PulseStart(HashName preset, int32_t n, int32_t k, int32_t w)
{
    // k runs from 1 to w, so sweep ends at n - 2 on the last wave. With n = 32 and w = 4 it is 7,
    // 15, 22, 30; the integer division drops the fraction.
    const int32_t sweep = (n - 2) * k / w;
    if (preset == WaveTablePreset::Pulse50)
        return n / 2;
    if (preset == WaveTablePreset::Pulse25)
        return n / 4;
    // The high part widens to half the wave, then narrows: starts 24, 16, 23, 31 for n = 32 and w
    // = 4.
    if (preset == WaveTablePreset::PWM1)
        return n / 2 + std::abs(n / 2 - (sweep + 1));
    // Narrows steadily: starts 19, 23, 27, 31 for the same sizes.
    if (preset == WaveTablePreset::PWM2)
        return n / 2 + sweep / 2;
    // Widens steadily up to half the wave: starts 28, 24, 20, 16.
    if (preset == WaveTablePreset::PWM3)
        return 2 * (n / 2) - sweep / 2 - 1;
    // Narrows to a single top value, then widens: starts 23, 31, 24, 16.
    return n - 1 - std::abs(n / 2 - (sweep + 1)); // PWM4
}

// PulseStart treats a name it does not test for as PWM4, so a new pulse preset needs an entry in
// both functions.
bool IsPulse(HashName preset)
{
    return preset == WaveTablePreset::Pulse50 || preset == WaveTablePreset::Pulse25 ||
           preset == WaveTablePreset::PWM1 || preset == WaveTablePreset::PWM2 || preset == WaveTablePreset::PWM3 ||
           preset == WaveTablePreset::PWM4;
}

// Writes one wave in the range 0 to m. Only the PWM shapes depend on k and w; the other presets
// make all waves of a table alike.
void FillWave(std::span<int16_t> wave, HashName preset, int32_t k, int32_t w, int32_t m)
{
    const int32_t n = int32_t(wave.size());
    const float top = float(m);
    for (int32_t j = 0; j < n; ++j) {
        if (preset == WaveTablePreset::Sine) {
            // The wave falls first: with n = 32 it starts at the middle, reaches 0 at j = 8 and
            // the top at j = 24.
            const float s = std::sin(2.0f * 3.1415927f * float(j) / float(n));
            wave[size_t(j)] = RoundEven(top * (0.5f - 0.5f * s));
        } else if (preset == WaveTablePreset::Triangle) {
            if (j < n / 2) {
                // Dividing by n / 2 - 1 lets the rising half reach the top before it is mirrored:
                // with n = 32, positions 15 and 16 both hold m.
                const int16_t v = RoundEven(top * (float(j) / float(n / 2 - 1)));
                wave[size_t(j)] = v;
                wave[size_t(n - 1 - j)] = v;
            }
        } else if (preset == WaveTablePreset::SawUp) {
            wave[size_t(j)] = RoundEven(top * (float(j) / float(n - 1)));
        } else if (preset == WaveTablePreset::SawDown) {
            wave[size_t(j)] = RoundEven(top * (1.0f - float(j) / float(n - 1)));
        } else if (IsPulse(preset)) {
            wave[size_t(j)] = int16_t(j < PulseStart(preset, n, k, w) ? 0 : m);
        }
    }
}

} // namespace

WaveTable::WaveTable(WaveTableSet* set, int32_t id, int32_t waveSize) : id_(id), set_(set)
{
    Resize(waveSize, 1);
    SetFromPreset(WaveTablePreset::SawUp);
}

int32_t WaveTable::BitDepth() const
{
    return set_ ? set_->BitDepth() : 8;
}

int32_t WaveTable::MajorGrid() const
{
    return set_ ? set_->MajorGrid() : MaxGrid() / 8;
}

void WaveTable::SetSourceSample(ostra::Sample* sample)
{
    sourceSample_ = sample;
    Resample();
}

void WaveTable::SetSamplePeriod(int32_t period)
{
    samplePeriod_ = period;
    Resample();
}

void WaveTable::SetSampleOffset(int32_t offset)
{
    sampleOffset_ = offset;
    Resample();
}

void WaveTable::SetSampleNormalize(bool on)
{
    sampleNormalize_ = on;
    Resample();
}

// Needs at least one wave, or SetLoopAndRelease throws. Adding waves of unchanged size keeps the
// existing ones in place and appends zeros.
void WaveTable::Resize(int32_t waveSize, int32_t waveCount)
{
    if (waveCount != waveCount_ || waveSize != waveSize_) {
        data_.resize(size_t(std::max(0, waveSize)) * size_t(std::max(0, waveCount)), 0);
        waveSize_ = waveSize;
        waveCount_ = waveCount;
    }
    // The order matters: the preset fill clears the sample unless the preset is Custom, so
    // Resample recuts only waves that really came from a sample.
    SetFromPreset(preset_);
    SetLoopAndRelease(loop_, release_);
    Resample();
}

void WaveTable::ClampValues()
{
    const int16_t top = int16_t(MaxValue());
    for (int16_t& value : data_)
        value = std::clamp<int16_t>(value, 0, top);
}

void WaveTable::SetLoopAndRelease(int32_t loop, int32_t release)
{
    if (waveCount_ < 1)
        throw std::logic_error("a wave table without waves has no loop or release");
    // Negative means none. The release cannot lie before the loop: with 4 waves, loop 2 and
    // release 1 give release 2.
    loop_ = loop < 0 ? -1 : std::clamp(loop, 0, waveCount_ - 1);
    release_ = release < 0 ? -1 : std::clamp(release, std::max(loop_, 0), waveCount_ - 1);
}

void WaveTable::SetFromPreset(HashName preset)
{
    const int32_t index = WaveTablePreset::GetIndexForName(preset);
    if (index >= 0 && preset != WaveTablePreset::Custom && waveSize_ > 0) {
        const int32_t m = MaxValue();
        for (int32_t wave = 0; wave < waveCount_; ++wave)
            FillWave(GetWaveSpan(wave), preset, wave + 1, waveCount_, m);
    }
    preset_ = preset;
    // Custom alone keeps the sample, so that Resize and SetBitDepth can cut from it again.
    if (preset != WaveTablePreset::Custom)
        sourceSample_ = nullptr;
}

void WaveTable::Resample()
{
    if (!sourceSample_ || !sourceSample_->PlaybackData())
        return;
    std::vector<float> frames = sourceSample_->PlaybackData()->GetPcmData(-1).value_or(std::vector<float>{});
    // Without frames there is nothing to cut waves from.
    if (frames.empty())
        return;
    if (sampleNormalize_) {
        float peak = 0.0f;
        for (float f : frames)
            peak = std::max(peak, std::abs(f));
        // Silent frames have a peak of 0 and stay as they are, which avoids a division by zero.
        if (peak > 0.0f)
            for (float& f : frames)
                f /= peak;
    }
    const int32_t length = WaveSizeTimesCount();
    if (length <= 0)
        return;
    // Frames per table value, in effect period / waveSize: 4 waves of 32 with a period of 128 give
    // 4 * 128 / 128 = 4.
    const float step = float(waveCount_) * float(samplePeriod_) / float(length);
    const int32_t last = int32_t(frames.size()) - 1;
    // Positions outside the frames (a damaged offset or period) read the
    // nearest frame instead of memory beyond the sound.
    const auto frameIndex = [last](float position) {
        return std::isfinite(position) ? int32_t(std::clamp(position, 0.0f, float(last))) : 0;
    };
    const float top = float(MaxValue());
    for (int32_t i = 0; i < length; ++i) {
        // Reads at the middle of each step. With step 1 and offset 0 the first position is 0.5, an
        // equal blend of frames 0 and 1.
        const float pos = (float(i) + 0.5f) * step + float(sampleOffset_);
        const int32_t lo = frameIndex(std::floor(pos));
        const int32_t hi = frameIndex(std::ceil(pos));
        const float f = pos - std::trunc(pos);
        const float v = ((1.0f - f) * frames[size_t(lo)] + f * frames[size_t(hi)]) * 0.5f + 0.5f;
        // The cast drops the fraction, unlike RoundEven: silence at 8 bits gives 127, not 128.
        data_[size_t(i)] = int16_t(top * v);
    }
    // Without this the next Resize would redraw the old preset shape and drop the sample.
    MarkCustomPreset();
}

std::span<int16_t> WaveTable::GetWaveSpan(int32_t wave)
{
    if (wave < 0 || int64_t(wave + 1) * waveSize_ > int64_t(data_.size()))
        throw std::out_of_range("wave index beyond the table");
    return std::span<int16_t>(data_).subspan(size_t(wave) * size_t(waveSize_), size_t(waveSize_));
}

void WaveTable::IncrementPlayerVersion()
{
    if (set_ && set_->Generator() && set_->Generator()->Project())
        playerVersion_ = set_->Generator()->Project()->GetNextPlayerVersion();
}

void WaveTable::Serialize(ProjectBuffer& buffer)
{
    // The order of these calls is the stored layout, for reading and writing alike.
    buffer.Serialize(id_, true);
    buffer.Serialize(set_);
    buffer.Serialize(data_);
    buffer.Serialize(waveSize_);
    buffer.Serialize(waveCount_);
    buffer.Serialize(preset_);
    buffer.Serialize(sourceSample_);
    buffer.Serialize(sampleOffset_);
    buffer.Serialize(samplePeriod_);
    buffer.Serialize(sampleNormalize_);
    if (buffer.Version() >= 20) {
        buffer.Serialize(loop_);
        buffer.Serialize(release_);
    } else if (buffer.IsReading()) {
        // Older data holds neither point, so both are reset rather than left at what the object
        // had before.
        loop_ = -1;
        release_ = -1;
    }
    // Wave spans are cut from the data by these sizes; they must agree.
    if (buffer.IsReading() &&
        (waveSize_ < 0 || waveCount_ < 0 || int64_t(waveSize_) * waveCount_ != int64_t(data_.size())))
        throw CorruptedDataError("wave table sizes do not match its data");
}

} // namespace ostra
