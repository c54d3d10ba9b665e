/*
 * Unpacks a modulator source from one word: bits 0-6 hold the index, bit 7 marks a MIDI
 * controller, bit 8 inverts, bit 9 makes it bipolar and the top six bits choose the curve.
 * Fetching and shaping are separate steps, so a sum of linked inputs can be shaped without a
 * fetch.
 */
#pragma once
// The 16-bit source of a modulator: a controller with a direction, a
// polarity and a curve.
#include <cstddef>
#include <array>
#include <cstdint>
#include <string>

#include "soundfont/SoundFontController.h"

namespace ostra {

class SoundFontControllerContext;

struct SoundFontModulatorSource {
    uint16_t packed = 0;

    static const SoundFontModulatorSource Zero;

    int32_t Index() const { return packed & 0x7F; }
    int32_t Controller() const { return Index(); }
    bool IsMidiCc() const { return (packed & 0x80) != 0; }
    bool IsInverted() const { return (packed & 0x100) != 0; }
    bool IsBipolar() const { return (packed & 0x200) != 0; }
    // For 0x0502 this gives 1, with index 2 and the inverted flag set.
    int32_t Continuity() const { return packed >> 10; }

    float GetValue(const SoundFontControllerContext& context) const;
    float TransformValue(float value) const;
    static float Concave(float value);
    static float Convex(float value);
    std::string ToString() const;

    friend bool operator==(SoundFontModulatorSource a, SoundFontModulatorSource b) { return a.packed == b.packed; }

private:
    struct Tables {
        std::array<float, 128> concave{};
        std::array<float, 128> convex{};
        Tables();
    };
    static const Tables& LookupTables();
};

} // namespace ostra
