#pragma once
// The controller values one note's modulators read, on the 0..127 scale.
#include <cstddef>
#include <array>
#include <cstdint>

#include "soundfont/SoundFontController.h"

namespace ostra {

class SoundFontControllerContext {
public:
    SoundFontControllerContext();

    float GetGeneralControllerValue(int32_t controller) const;
    void SetGeneralControllerValue(SoundFontController controller, float value);
    // Voices take no MIDI controllers: every one reads 0.
    float GetMidiControllerValue(int32_t) const { return 0.0f; }

private:
    std::array<float, size_t(SoundFontController::Count)> controllerValues{};
};

} // namespace ostra
