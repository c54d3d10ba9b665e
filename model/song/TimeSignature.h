/*
 * Holds two bytes that any caller may set unchecked, so validity is a separate question for
 * IsSupported, while the tick methods work on whatever is stored.
 */
#pragma once
// Beats per bar over the note value of a beat, with the tick arithmetic of
// bars and beats.
#include <cstdint>
#include <string>

#include "platform/Rational.h"

namespace ostra {

class ProjectBuffer;

class TimeSignature {
public:
    static constexpr uint8_t SupportedUppers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    static constexpr uint8_t SupportedLowers[] = {2, 4, 8, 16};

    constexpr TimeSignature() = default;
    constexpr TimeSignature(uint8_t upper, uint8_t lower, bool /*validate*/ = false) : upper_(upper), lower_(lower) {}

    constexpr uint8_t Upper() const { return upper_; }
    constexpr uint8_t Lower() const { return lower_; }

    bool IsSupported() const;
    float QuarterNoteRatio() const { return float(lower_) / 4.0f; }
    // An eighth-note beat at 480 ticks per quarter gives 480 * 4 / 8 = 240.
    int32_t GetTicksPerBeat(int32_t ticksPerQuarterNote) const { return ticksPerQuarterNote * 4 / lower_; }
    int32_t GetTicksPerBar(int32_t ticksPerQuarterNote) const
    {
        // Dividing last keeps the remainder that whole beats would drop: 3/16 at 10 ticks per
        // quarter gives 120 / 16 = 7, not 3 * 2 = 6.
        return ticksPerQuarterNote * upper_ * 4 / lower_;
    }

    std::string ToString() const { return std::to_string(upper_) + "/" + std::to_string(lower_); }
    Rational ToRational() const { return Rational(upper_, lower_); }
    // The lower value fits in 8 bits, so different signatures get different hashes.
    size_t GetHashCode() const { return size_t(upper_) << 8 | lower_; }

    void Serialize(ProjectBuffer& buffer);
    void ValidateIntegrity() const {}

    friend constexpr bool operator==(TimeSignature a, TimeSignature b)
    {
        return a.upper_ == b.upper_ && a.lower_ == b.lower_;
    }

private:
    uint8_t upper_ = 4;
    uint8_t lower_ = 4;
};

} // namespace ostra
