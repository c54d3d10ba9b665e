#pragma once
// Sample arithmetic shared by the sample model and the chip sample codecs:
// resampling, gain, the 1-bit delta code of the NES DMC channel and the
// quantisation of float samples to n-bit codes.
#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

// A volume at a sample index; consecutive points form a smooth volume curve.
struct SampleVolumePair {
    int sample = 0;
    float volume = 1.0f;
};

// A half-open index range [start, end).
struct IndexRange {
    int start = 0;
    int end = 0;
};

class WaveUtils {
public:
    // Float samples. The resamplers leave the destination as it is when
    // the source is empty or the step sourceRate / destRate is not a finite
    // positive number.
    static void ResampleLinear(std::span<const float> source, float sourceRate, std::span<float> dest, float destRate);
    static void ResampleCubic(std::span<const float> source, float sourceRate, std::span<float> dest, float destRate);
    static float CubicInterpolate(float y0, float y1, float y2, float y3, float t);
    // Resamples one block of an interleaved stereo stream; `lastLeft`,
    // `lastRight` and `position` carry over to the next block so blocks join
    // without a seam. Returns the frames written.
    static int ResampleStreamLinear(std::span<const float> input, std::span<float> output, int rateA, int rateB,
                                    float& lastLeft, float& lastRight, float& position);
    static std::vector<float> AdjustVolumeCopy(std::span<const float> samples, float volume);

    // The DMC delta code: bits packed least significant first, each moving a
    // 7-bit counter up or down by 2.
    static float DpcmCounterToWaveSample(int counter);
    static int IncrementDpcmCounter(int counter, bool up);
    static std::vector<uint8_t> WaveToDpcm(std::span<const float> wave, float waveSampleRate, float dpcmSampleRate,
                                           int dpcmCounterStart, int maxBytes, int roundMode);
    static std::vector<float> DpcmToWave(std::span<const uint8_t> dpcm, int dpcmCounterStart);
    static void ReverseDpcmBits(std::span<uint8_t> dpcm);
    static IndexRange GetDmcNonZeroVolumeRange(std::span<const uint8_t> dpcm);
    static bool TrimDmc(std::vector<uint8_t>& dpcm, int firstBit, int lastBit);

    // n-bit unsigned codes (1 to 8 bits).
    static std::vector<uint8_t> Quantize(std::span<const float> samples, int numBits);
    static std::vector<float> Unquantize(std::span<const uint8_t> codes, int numBits);

    // 16-bit samples.
    static std::vector<int16_t> ResampleBuffer(std::span<const int16_t> samples, int rateA, int rateB, bool stereo);
    static void Normalize(std::span<int16_t> samples);
    static void AdjustVolume(std::span<int16_t> samples, float factor);
    static void AdjustVolume(std::span<int16_t> samples, std::span<const SampleVolumePair> points);
    static int GetMaxAbsValue(std::span<const int16_t> samples);
    static IndexRange GetWaveNonZeroVolumeRange(std::span<const int16_t> samples, int threshold);
    static bool TrimSilence(std::vector<int16_t>& samples);
    static bool TrimWave(std::vector<int16_t>& samples, int first, int last);
    static float Sinc(float x);
    static void LowPassFilter(std::vector<int16_t>& samples, float cutoff, float transitionWidth, int maxTaps);
    static std::vector<int16_t> MixDown(std::span<const int16_t> stereo);
    static void MixDown(std::span<const int16_t> stereo, std::span<int16_t> mono);
};

} // namespace ostra
