#pragma once
// The one-pass kernels the render runs over whole blocks: metering a block
// while passing it on, and finding a sample beyond full scale. Each is built
// for AVX2 too (ProcessorVariants.h), with the same sums.
//
// The meter's two partial sums of squares, over the floats 8k to 8k + 3 and
// 8k + 4 to 8k + 7, are the two halves of one eight-wide sum, so a processor
// with eight-wide vectors takes the same sums in half the instructions.
// `sums` gets the eight lanes (MixStage::AddSums takes them).
namespace oc::block {

// Meters `stereo` and adds it to `destination`.
void MeterAndAdd(const float* stereo, float* destination, float* sums);
// Meters `stereo` and copies it to `destination` as an addition to zeros
// (a -0.0 becomes +0.0).
void MeterAndCopySum(const float* stereo, float* destination, float* sums);
// Meters `stereo` and copies its bits to `destination`.
void MeterAndCopy(const float* stereo, float* destination, float* sums);
// MeterAndCopySum in place, also telling whether a sample lies beyond ±1
// (as ExceedsFullScale does).
bool MeterAndCopySumInPlaceExceeding(float* stereo, float* sums);

// Whether a sample of the block lies beyond ±1; a NaN does not, as it
// compares false.
bool ExceedsFullScale(const float* stereo);

} // namespace oc::block
