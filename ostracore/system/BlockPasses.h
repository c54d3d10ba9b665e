#pragma once
// The one-pass kernels the render runs over whole blocks: metering a block
// while passing it on (or passing it on alone, when the system meters
// nothing), and finding a sample beyond full scale. Each is built
// for AVX2 too (ProcessorVariants.h), with the same sums.
//
// The meter's two partial sums of squares, over the floats 8k to 8k + 3 and
// 8k + 4 to 8k + 7, are the two halves of one eight-wide sum, so a processor
// with eight-wide vectors takes the same sums in half the instructions. Each
// metering pass returns the block's energy worked out from them as
// Meter::BlockEnergy does (MixStage::AddEnergy takes it), inside the pass's
// own build, without handing the sums over through memory.
namespace oc::block {

// Meters `stereo` and adds it to `destination`.
double MeterAndAdd(const float* stereo, float* destination);
// Meters `stereo` and copies it to `destination` as an addition to zeros
// (a -0.0 becomes +0.0).
double MeterAndCopySum(const float* stereo, float* destination);
// Meters `stereo` and copies its bits to `destination`.
double MeterAndCopy(const float* stereo, float* destination);
// MeterAndCopySum in place, also telling whether a sample lies beyond ±1
// (as ExceedsFullScale does).
bool MeterAndCopySumInPlaceExceeding(float* stereo, double& energy);

// The same passes without the meter's sums, for a system whose meters no
// one reads: the same samples.
void AddUnmetered(const float* stereo, float* destination);
void CopySumUnmetered(const float* stereo, float* destination);
bool CopySumInPlaceExceeding(float* stereo);

// Whether a sample of the block lies beyond ±1; a NaN does not, as it
// compares false.
bool ExceedsFullScale(const float* stereo);

} // namespace oc::block
