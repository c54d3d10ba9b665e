#pragma once
// Layout shared by both YM2610 ADPCM formats: two 4-bit codes per byte, the
// earlier sample in the high nibble.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ostra {

// Bytes an encoder produces for a number of samples: an odd last sample and
// everything beyond the size limit are dropped.
inline int32_t AdpcmEncodedSizeBytes(size_t numSamples, int32_t maxBytes)
{
    return static_cast<int32_t>(std::min<size_t>(numSamples / 2, static_cast<size_t>(maxBytes)));
}

inline uint8_t AdpcmHighNibble(uint8_t byte) { return static_cast<uint8_t>(byte >> 4); }
inline uint8_t AdpcmLowNibble(uint8_t byte) { return static_cast<uint8_t>(byte & 0x0f); }

inline uint8_t AdpcmPackNibbles(uint8_t first, uint8_t second)
{
    return static_cast<uint8_t>((first << 4) | (second & 0x0f));
}

inline int32_t AdpcmCodeMagnitude(uint8_t code) { return code & 7; }
inline bool AdpcmCodeSubtracts(uint8_t code) { return (code & 8) != 0; }

} // namespace ostra
