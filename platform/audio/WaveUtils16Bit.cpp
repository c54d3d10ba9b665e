// Operations on 16-bit integer samples.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/WaveUtils.h"
#include "platform/text/Rounding.h"

namespace ostra {
namespace {

// Limits the value before narrowing, since converting a float outside the int16_t range is
// undefined: 40000 becomes 32767.
int16_t ClampedSample(float value)
{
    return static_cast<int16_t>(std::clamp(text::RoundHalfEven(value), -32768.0f, 32767.0f));
}

int16_t ClampedSample(double value)
{
    return static_cast<int16_t>(std::clamp(text::RoundHalfEven(value), -32768.0, 32767.0));
}

} // namespace

// Linear interpolation over whole frames, so stereo channels stay paired and an odd trailing
// sample is ignored. Going from 44100 to 22050, 100 frames become 50 and output frame 10 reads
// input frame 20. An empty input or a rate that is not positive gives an empty result.
std::vector<int16_t> WaveUtils::ResampleBuffer(std::span<const int16_t> samples, int rateA, int rateB, bool stereo)
{
    const int channels = stereo ? 2 : 1;
    const int inputFrames = static_cast<int>(samples.size()) / channels;
    if (inputFrames == 0 || rateA <= 0 || rateB <= 0)
        return {};
    const double ratio = static_cast<double>(rateA) / rateB;
    const int outputFrames = static_cast<int>(inputFrames / ratio);
    std::vector<int16_t> result(static_cast<size_t>(outputFrames * channels));
    for (int i = 0; i < outputFrames; ++i) {
        const double pos = static_cast<double>(i) * rateA / rateB;
        // Going up in rate, the last positions fall between the final frame and one that does not
        // exist; the limit repeats the final frame there. Doubling 2 frames gives 4, and the last,
        // at 1.5, reads frame 1 twice.
        const int f0 = std::min(static_cast<int>(std::floor(pos)), inputFrames - 1);
        const int f1 = std::min(static_cast<int>(std::ceil(pos)), inputFrames - 1);
        const double weight = std::fabs(pos - std::trunc(pos));
        for (int c = 0; c < channels; ++c) {
            const double s0 = samples[static_cast<size_t>(f0 * channels + c)];
            const double s1 = samples[static_cast<size_t>(f1 * channels + c)];
            // A mix of two samples lies between them, so it fits without clamping; the cast drops
            // the fraction toward zero.
            result[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(s0 * (1.0 - weight) + s1 * weight);
        }
    }
    return result;
}

void WaveUtils::Normalize(std::span<int16_t> samples)
{
    if (samples.empty())
        return;
    const auto [minimum, maximum] = std::minmax_element(samples.begin(), samples.end());
    // Negated as an int because 32768, the magnitude of the lowest sample, does not fit int16_t.
    const int peak = std::max(-static_cast<int>(*minimum), static_cast<int>(*maximum));
    // Silence has no level to raise; leave it as it is.
    if (peak <= 0)
        return;
    const float gain = 32767.0f / static_cast<float>(peak);
    for (int16_t& sample : samples)
        sample = ClampedSample(gain * static_cast<float>(sample));
}

void WaveUtils::AdjustVolume(std::span<int16_t> samples, float factor)
{
    for (int16_t& sample : samples)
        sample = ClampedSample(static_cast<float>(sample) * factor);
}

// Each pair of neighbouring points scales the samples between them along a smoothstep curve, which
// is flat at both points. Points must be in ascending order, as a segment that runs backwards is
// skipped. Samples before the first point or after the last keep their level, and fewer than two
// points change nothing.
void WaveUtils::AdjustVolume(std::span<int16_t> samples, std::span<const SampleVolumePair> points)
{
    if (samples.empty())
        return;
    const int last = static_cast<int>(samples.size()) - 1;
    for (size_t n = 0; n + 1 < points.size(); ++n) {
        // A point outside the samples moves to the nearest end and keeps its volume, so the curve
        // is squeezed rather than cut off.
        const int p0 = std::clamp(points[n].sample, 0, last);
        const int p1 = std::clamp(points[n + 1].sample, 0, last);
        const float v0 = points[n].volume;
        const float v1 = points[n + 1].volume;
        // A point shared by two segments belongs to the later one, so its
        // sample is scaled once, not twice.
        const bool lastSegment = n + 2 == points.size();
        const int end = lastSegment ? p1 : p1 - 1;
        for (int i = p0; i <= end; ++i) {
            const float t = p1 == p0 ? 0.0f : static_cast<float>(i - p0) / static_cast<float>(p1 - p0);
            // From volume 1 at sample 0 to volume 0 at sample 10, sample 2 has t = 0.2 and w =
            // 0.104, so it is scaled by 0.896.
            const float w = t * t * (3.0f - 2.0f * t);
            const float volume = v0 * (1.0f - w) + v1 * w;
            samples[static_cast<size_t>(i)] = ClampedSample(static_cast<float>(samples[static_cast<size_t>(i)]) * volume);
        }
    }
}

// Widened to int before taking the magnitude, so -32768 yields 32768. An empty input yields 0.
int WaveUtils::GetMaxAbsValue(std::span<const int16_t> samples)
{
    int result = 0;
    for (int16_t sample : samples)
        result = std::max(result, std::abs(static_cast<int>(sample)));
    return result;
}

IndexRange WaveUtils::GetWaveNonZeroVolumeRange(std::span<const int16_t> samples, int threshold)
{
    auto loud = [threshold](int16_t s) { return std::abs(static_cast<int>(s)) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return {0, 0};
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    // The distance from the reverse iterator to rend is already one past the last loud sample. For
    // 0, 600, -700, 3 and threshold 512 the range is {1, 3}.
    return {static_cast<int>(first - samples.begin()), static_cast<int>(samples.rend() - last)};
}

// Cuts quiet samples from both ends only; quiet stretches in between stay. Returns true only when
// something was cut.
bool WaveUtils::TrimSilence(std::vector<int16_t>& samples)
{
    constexpr int kSilenceThreshold = 512;
    if (samples.empty())
        return false;
    auto loud = [](int16_t s) { return std::abs(static_cast<int>(s)) > kSilenceThreshold; };
    if (loud(samples.front()) && loud(samples.back()))
        return false;
    const IndexRange range = GetWaveNonZeroVolumeRange(samples, kSilenceThreshold);
    // A found range ends at 1 or later, so an end of 0 means that no sample is loud; the samples
    // are then left whole instead of being emptied.
    if (range.end == 0)
        return false;
    samples = std::vector<int16_t>(samples.begin() + range.start, samples.begin() + range.end);
    return true;
}

// Removes the samples from first to last, both included, and keeps the rest: cutting 1 to 2 from
// 10, 20, 30, 40 leaves 10, 40. An invalid range changes nothing.
bool WaveUtils::TrimWave(std::vector<int16_t>& samples, int first, int last)
{
    if (first > last || first < 0 || last >= static_cast<int>(samples.size()))
        return false;
    samples.erase(samples.begin() + first, samples.begin() + last + 1);
    return true;
}

float WaveUtils::Sinc(float x)
{
    // The limit at zero, where the formula below would divide 0 by 0.
    if (x == 0.0f)
        return 1.0f;
    const float px = std::numbers::pi_v<float> * x;
    return std::sin(px) / px;
}

// Convolves the samples with a sinc shaped by a Blackman window; cutoff is a fraction of the
// sample rate. A narrower transition needs more taps: a width of 0.5 gives ceil(9.2) = 10, hence
// 11 taps, unless maxTaps limits the order.
void WaveUtils::LowPassFilter(std::vector<int16_t>& samples, float cutoff, float transitionWidth, int maxTaps)
{
    int order = std::min(static_cast<int>(std::ceil(4.6f / transitionWidth)), maxTaps);
    // An even order gives an odd number of taps with one in the middle, so the filtered samples
    // are not shifted in time.
    if (order % 2 != 0)
        --order;
    if (order <= 0 || samples.empty())
        return; // a single tap is the identity
    const int half = order / 2;
    std::vector<double> taps(static_cast<size_t>(order + 1));
    double sum = 0.0;
    for (int k = 0; k <= order; ++k) {
        const double window = 0.42 - 0.5 * std::cos(2.0 * std::numbers::pi * k / order) +
                              0.08 * std::cos(4.0 * std::numbers::pi * k / order);
        taps[static_cast<size_t>(k)] = Sinc(static_cast<float>((k - half) * 2.0 * cutoff)) * window;
        sum += taps[static_cast<size_t>(k)];
    }
    // Taps that add up to 1 leave the level of a constant signal unchanged away from the ends.
    for (double& tap : taps)
        tap /= sum;
    const int count = static_cast<int>(samples.size());
    // Filled separately, because later outputs still need the unfiltered values of earlier
    // samples.
    std::vector<int16_t> filtered(samples.size());
    for (int j = 0; j < count; ++j) {
        double acc = 0.0;
        for (int k = 0; k <= order; ++k) {
            const int index = j + k - half;
            // Taps that reach past either end add nothing, as if silence surrounded the samples.
            if (index >= 0 && index < count)
                acc += taps[static_cast<size_t>(k)] * samples[static_cast<size_t>(index)];
        }
        filtered[static_cast<size_t>(j)] = ClampedSample(acc);
    }
    samples = std::move(filtered);
}

std::vector<int16_t> WaveUtils::MixDown(std::span<const int16_t> stereo)
{
    std::vector<int16_t> mono(stereo.size() / 2);
    MixDown(stereo, mono);
    return mono;
}

void WaveUtils::MixDown(std::span<const int16_t> stereo, std::span<int16_t> mono)
{
    const size_t frames = std::min(stereo.size() / 2, mono.size());
    // The sum is formed in int, so two full-scale samples cannot overflow. Halving rounds toward
    // zero: 3 and 4 give 3, 3 and -6 give -1.
    for (size_t i = 0; i < frames; ++i)
        mono[i] = static_cast<int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
}

} // namespace ostra
