#pragma once
// The 2A03's 1-bit delta modulation and its 7-bit DAC. A DPCM stream holds
// eight bits per byte, least significant bit first; each bit moves the 7-bit
// level up or down by 2 unless that would leave 0..127. A sample's value is
// the level before its bit is applied.
#include <cstddef>
#include <cstdint>

#include "dsp/Pcm7Bit.h"

namespace oc {

class DpcmDecoder {
public:
    explicit DpcmDecoder(int startLevel = 64) { Reset(startLevel); }

    void Reset(int startLevel) { level_ = startLevel < 0 ? 0 : (startLevel > 127 ? 127 : startLevel); }
    // Applies one bit and returns the level it moved to.
    int Decode(bool bit)
    {
        if (bit) {
            if (level_ <= 125)
                level_ += 2;
        } else if (level_ >= 2) {
            level_ -= 2;
        }
        return level_;
    }
    int Level() const { return level_; }
    float LevelFloat() const { return DacLevelToFloat(level_); }

private:
    int level_ = 64;
};

// Bit `index` of packed DPCM data, least significant bit of each byte first.
inline bool DpcmBitAt(const uint8_t* data, size_t index)
{
    return ((data[index >> 3] >> (index & 7)) & 1) != 0;
}

} // namespace oc
