#pragma once
// One modulator record and, while a note's modulators run, its evaluation
// state (whether it has computed, and the linked inputs it has received).
#include <cstddef>
#include <cstdint>
#include <string>

#include "soundfont/SoundFontModulatorDest.h"
#include "soundfont/SoundFontModulatorSource.h"

namespace ostra {

class SoundFontControllerContext;

class SoundFontModulator {
public:
    int32_t index = -1;
    SoundFontModulatorSource source;
    SoundFontModulatorSource amountSource;
    SoundFontModulatorDest dest;
    int16_t amount = 0;
    int32_t transform = 0;

    bool computed = false;
    float valueSum = 0.0f;
    // Wide enough that no number of linked inputs overflows them.
    int64_t minSum = 0;
    int64_t maxSum = 0;
    int32_t inputsReceived = 0;
    int32_t inputsCount = 0;

    SoundFontModulator Clone() const;
    // Same source, destination, amount source and transform; the amount
    // may differ.
    bool IsIdentical(const SoundFontModulator& other) const;
    float ComputeOutput(const SoundFontControllerContext& context);
    void GetRange(int32_t& min, int32_t& max) const;
    void ClearOutput();
    void ClearInputs() { inputsCount = 0; }
    void RegisterInput() { ++inputsCount; }
    void AddInput(float value, int32_t min, int32_t max);
    bool AllInputReceived() const { return inputsReceived == inputsCount; }
    std::string ToString() const;
};

} // namespace ostra
