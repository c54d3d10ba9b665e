/*
 * Stateless closed formulas, in which 12 semitones double the frequency and notes are measured
 * from A at 440 Hz.
 */
#include "platform/audio/AudioMath.h"

#include <algorithm>
#include <cmath>

namespace ostra {
namespace {

constexpr float kLn10 = 2.3025851f;
constexpr float kOneOver440 = 0.0022727272f;

} // namespace

float AudioMath::GetFrequencyFromMidiNote(float note)
{
    return std::pow(2.0f, (note - static_cast<float>(MidiNoteA440)) / 12.0f) * 440.0f;
}

float AudioMath::GetPeriodFromMidiNote(float note)
{
    // The exponent is the negative of the frequency one because a period shrinks as pitch rises:
    // note 57 gives 2 / 440, about 4.5 ms.
    return std::pow(2.0f, (static_cast<float>(MidiNoteA440) - note) / 12.0f) * kOneOver440;
}

float AudioMath::GetMidiNoteFromFrequency(float frequency)
{
    return std::log2(frequency / 440.0f) * 12.0f + static_cast<float>(MidiNoteA440);
}

float AudioMath::GetMidiNoteFromPeriod(float period)
{
    return std::log2(1.0f / (period * 440.0f)) * 12.0f + static_cast<float>(MidiNoteA440);
}

float AudioMath::GetRatioForFineTuning(float semitones) { return std::pow(2.0f, semitones / 12.0f); }

// The floor keeps zero out of the logarithm; by default a level of 0 gives -60 dB.
float AudioMath::LinearToDecibels(float level, float floor) { return 20.0f * std::log10(std::max(level, floor)); }

float AudioMath::DecibelsToLinear(float decibels) { return std::exp(decibels / 20.0f * kLn10); }

float AudioMath::Pow10(float x) { return std::exp(x * kLn10); }

float AudioMath::ExpCutoff(float x) { return x < LogNonAudible ? 0.0f : std::exp(x); }

float AudioMath::GetBandwidthFromQ(float q)
{
    // Keeps the divisions finite for a q of 0 or below; q = 1 gives about 1.39 octaves.
    q = std::max(q, 0.0001f);
    return 2.0f * std::log2(0.5f * (std::sqrt(1.0f / (q * q) + 4.0f) + 1.0f / q));
}

} // namespace ostra
