#pragma once
// Note, frequency, period and level conversions, all in 32-bit floats.
namespace ostra {

class AudioMath {
public:
    static constexpr int MidiNoteA440 = 69;
    static constexpr float NonAudible = 0.001f;     // -60 dB, treated as silence
    static constexpr float LogNonAudible = -6.90776f; // ln(NonAudible)

    static float GetFrequencyFromMidiNote(float note);
    static float GetPeriodFromMidiNote(float note);
    static float GetMidiNoteFromFrequency(float frequency);
    static float GetMidiNoteFromPeriod(float period);
    static float GetRatioForFineTuning(float semitones);
    static float LinearToDecibels(float level, float floor = NonAudible);
    static float DecibelsToLinear(float decibels);
    static float Pow10(float x);
    static float ExpCutoff(float x);
    // Bandwidth in octaves of a filter of quality q.
    static float GetBandwidthFromQ(float q);
};

} // namespace ostra
