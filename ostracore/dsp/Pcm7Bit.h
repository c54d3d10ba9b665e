#pragma once
// The 2A03's 7-bit DAC: levels 0..127 map linearly onto -1..1. 7-bit PCM
// data is one level per byte.
#include <cstdint>

namespace oc {

inline float DacLevelToFloat(int level)
{
    return static_cast<float>(level) / 127.0f * 2.0f - 1.0f;
}

// Only the low 7 bits of a byte reach the DAC.
inline float Pcm7BitToFloat(uint8_t byte)
{
    return DacLevelToFloat(byte & 0x7F);
}

} // namespace oc
