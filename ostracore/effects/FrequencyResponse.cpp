#include "effects/FrequencyResponse.h"

namespace oc {

void FilterFrequencyResponse(int32_t, float, float, int32_t count, float* frequenciesOut, float* decibelsOut)
{
    for (int32_t i = 0; i < count; ++i)
        frequenciesOut[i] = decibelsOut[i] = 0.0f;
}

void EqualizerFrequencyResponse(float, float, float, float, float, float, float, float, float, int32_t count,
                                float* frequenciesOut, float* decibelsOut)
{
    for (int32_t i = 0; i < count; ++i)
        frequenciesOut[i] = decibelsOut[i] = 0.0f;
}

} // namespace oc
