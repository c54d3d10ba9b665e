/*
 * Gives a voice its envelope, LFO, filter, tuning and loop values for one note. Call Initialize
 * first, then set the controllers, then RunModulators; the getters follow. Most getters pass
 * through Combine with their own limits and then scale the integer into the unit they return.
 * Nothing is cached beyond the modulator outputs, so a controller change shows only after another
 * RunModulators.
 */
#pragma once
// The generator values of one playing pair of a preset region and an
// instrument region: both regions' values plus what their modulators add
// for the note's controllers, clamped to each generator's range and
// converted into seconds, hertz, decibels and cents.
//
// The model runs working copies of the regions' modulators: a preset is
// shared by every player that plays it, so its regions stay read-only.
#include <cstddef>
#include <array>
#include <cstdint>
#include <vector>

#include "soundfont/SoundFontControllerContext.h"
#include "soundfont/SoundFontModulator.h"
#include "soundfont/SoundFontParameterType.h"

namespace ostra {

class SoundFontInstrumentRegion;
class SoundFontPresetRegion;
class SoundFontSample;

class SoundFontModel {
public:
    // Must come before the value getters, most of which use both region pointers without a null
    // check. It can be called again to reuse the object for another note.
    void Initialize(const SoundFontPresetRegion& preset, const SoundFontInstrumentRegion& instrument);
    void SetGeneralControllerValue(SoundFontController controller, float value);
    // Starts from zero each time, so repeated calls replace the earlier outputs and do not pile
    // up.
    void RunModulators();

    // The bounds are inclusive and apply to the final sum, not to each region's share.
    int32_t Combine(SoundFontParameterType type, int32_t min, int32_t max) const;
    float ComputeAttenuation() const;

    const SoundFontPresetRegion* PresetRegion() const { return preset; }
    const SoundFontInstrumentRegion* InstrumentRegion() const { return instrument; }
    // Null before Initialize, and also when the instrument region has no sample.
    const SoundFontSample* Sample() const;

    // The limits are in timecents. Delays and holds stop at 5000, about 18 seconds; attacks,
    // decays and releases stop at 8000, about 102 seconds.
    float VolEnvDelay() const { return Seconds(SoundFontParameterType::DelayVolEnv, 5000); }
    float VolEnvAttack() const { return Seconds(SoundFontParameterType::AttackVolEnv, 8000); }
    float VolEnvHold() const { return Seconds(SoundFontParameterType::HoldVolEnv, 5000); }
    float VolEnvDecay() const { return Seconds(SoundFontParameterType::DecayVolEnv, 8000); }
    // Stored in tenths of a decibel, so the limit of 1440 is 144 dB, the same ceiling as the
    // attenuation.
    float VolEnvSustain() const { return float(Combine(SoundFontParameterType::SustainVolEnv, 0, 1440)) * 0.1f; }
    float VolEnvRelease() const { return Seconds(SoundFontParameterType::ReleaseVolEnv, 8000); }
    float ModEnvDelay() const { return Seconds(SoundFontParameterType::DelayModEnv, 5000); }
    float ModEnvAttack() const { return Seconds(SoundFontParameterType::AttackModEnv, 8000); }
    float ModEnvHold() const { return Seconds(SoundFontParameterType::HoldModEnv, 5000); }
    float ModEnvDecay() const { return Seconds(SoundFontParameterType::DecayModEnv, 8000); }
    float ModEnvSustain() const { return float(Combine(SoundFontParameterType::SustainModEnv, 0, 1440)) * 0.1f; }
    float ModEnvRelease() const { return Seconds(SoundFontParameterType::ReleaseModEnv, 8000); }
    float VibLfoDelay() const { return Seconds(SoundFontParameterType::DelayVibLFO, 5000); }
    float ModLfoDelay() const { return Seconds(SoundFontParameterType::DelayModLFO, 5000); }
    // The range of -16000 to 4500 cents runs from about 0.0008 Hz to 110 Hz.
    float VibLfoFrequency() const { return Hertz(SoundFontParameterType::FreqVibLFO, -16000, 4500); }
    float ModLfoFrequency() const { return Hertz(SoundFontParameterType::FreqModLFO, -16000, 4500); }
    // Held between about 19 Hz and 19.9 kHz, so modulators cannot push the cutoff outside that
    // band.
    float InitialFilterCutoff() const { return Hertz(SoundFontParameterType::InitialFilterFc, 1500, 13500); }
    // In decibels, from 0 to 96.
    float InitialFilterQ() const { return float(Combine(SoundFontParameterType::InitialFilterQ, 0, 960)) * 0.1f; }
    float ModEnvToPitch() const { return Cents(SoundFontParameterType::ModEnvToPitch); }
    float ModEnvToFilterFc() const { return Cents(SoundFontParameterType::ModEnvToFilterFc); }
    float VibLfoToPitch() const { return Cents(SoundFontParameterType::VibLfoToPitch); }
    float ModLfoToPitch() const { return Cents(SoundFontParameterType::ModLfoToPitch); }
    float ModLfoToFilterFc() const { return Cents(SoundFontParameterType::ModLfoToFilterFc); }
    // In decibels, up to 96 either way; the sign is kept.
    float ModLfoToVolume() const { return float(Combine(SoundFontParameterType::ModLfoToVolume, -960, 960)) * 0.1f; }
    float InitialAttenuation() const { return ComputeAttenuation(); }
    // Runs from -50 to 50, with 0 in the centre: a sum of -250 gives -25.
    float Pan() const { return float(Combine(SoundFontParameterType::Pan, -500, 500)) * 0.1f; }
    // Cents per key: 100 is the usual semitone step, and 0 gives each key the same pitch.
    float TuningScale() const { return float(Combine(SoundFontParameterType::ScaleTuning, 0, 1200)); }
    // Coarse tuning is in semitones and fine tuning in cents, so the two need different scaling
    // before they can be added.
    float TuningCoarse() const { return float(Combine(SoundFontParameterType::CoarseTune, -120, 120)); }
    float TuningFine() const { return float(Combine(SoundFontParameterType::FineTune, -99, 99)); }
    // These four are cents per key, not factors; the scaling getters below turn them into factors
    // for a given key.
    float KeynumToVolEnvHold() const { return KeyScale(SoundFontParameterType::KeynumToVolEnvHold); }
    float KeynumToVolEnvDecay() const { return KeyScale(SoundFontParameterType::KeynumToVolEnvDecay); }
    float KeynumToModEnvHold() const { return KeyScale(SoundFontParameterType::KeynumToModEnvHold); }
    float KeynumToModEnvDecay() const { return KeyScale(SoundFontParameterType::KeynumToModEnvDecay); }
    // Multiply the matching hold or decay time by this. A positive setting shortens the time for
    // keys above 60 and lengthens it for keys below.
    float GetVolEnvHoldScaling(int32_t key) const { return KeyScaling(KeynumToVolEnvHold(), key); }
    float GetVolEnvDecayScaling(int32_t key) const { return KeyScaling(KeynumToVolEnvDecay(), key); }
    float GetModEnvHoldScaling(int32_t key) const { return KeyScaling(KeynumToModEnvHold(), key); }
    float GetModEnvDecayScaling(int32_t key) const { return KeyScaling(KeynumToModEnvDecay(), key); }
    int32_t RootKey() const;
    int32_t ExclusiveClass() const;
    int32_t SampleLoopMode() const;
    // This and the two loop points are clamped to the sample's length, so offsets in a bank cannot
    // move them outside it.
    int32_t SampleEnd() const;
    int32_t SampleStartLoop() const;
    int32_t SampleEndLoop() const;

    // Indexed by the number of the generator and still in its stored units, before rounding and
    // clamping.
    const std::array<float, SoundFontParameterCount>& PresetModulatorsOutputs() const { return presetModulatorsOutputs; }
    const std::array<float, SoundFontParameterCount>& InstrumentModulatorsOutputs() const
    {
        return instrumentModulatorsOutputs;
    }

private:
    // Counts how many links feed each modulator, which decides when it may run.
    static void LinkModulators(std::vector<SoundFontModulator>& modulators);
    void RunModulatorsInternal(std::vector<SoundFontModulator>& modulators,
                               std::array<float, SoundFontParameterCount>& outputs, bool instrumentLevel);
    float Seconds(SoundFontParameterType type, int32_t max) const;
    float Hertz(SoundFontParameterType type, int32_t min, int32_t max) const;
    // Limits pitch and cutoff depths to 12000 cents, or ten octaves, in either direction.
    float Cents(SoundFontParameterType type) const { return float(Combine(type, -12000, 12000)); }
    // Returns clamped cents per key, while KeyScaling takes such a value and returns a factor.
    float KeyScale(SoundFontParameterType type) const { return float(Combine(type, -1200, 1200)); }
    static float KeyScaling(float centsPerKey, int32_t key);

    // Borrowed pointers: the model neither owns nor frees the regions.
    const SoundFontPresetRegion* preset = nullptr;
    const SoundFontInstrumentRegion* instrument = nullptr;
    // Not reset by Initialize, so controller values carry over from one note to the next unless
    // they are set again.
    SoundFontControllerContext controllerContext;
    std::vector<SoundFontModulator> presetModulators;
    std::vector<SoundFontModulator> instrumentModulators;
    // Zero at first, so before any run Combine yields just the generator values.
    std::array<float, SoundFontParameterCount> presetModulatorsOutputs{};
    std::array<float, SoundFontParameterCount> instrumentModulatorsOutputs{};
};

} // namespace ostra
