#pragma once
#include <cstdint>

namespace oc {

// Fill `count` frequencies (Hz) and magnitudes (dB) for the editors' plots.
void FilterFrequencyResponse(int32_t filterType, float frequency, float q, int32_t count,
                             float* frequenciesOut, float* decibelsOut);
void EqualizerFrequencyResponse(float bassGain, float bassFrequency, float bassQ, float midGain,
                                float midFrequency, float midQ, float trebleGain, float trebleFrequency,
                                float trebleQ, int32_t count, float* frequenciesOut, float* decibelsOut);

} // namespace oc
