/*
 * Combines a voice's fixed values with its moving envelopes and LFOs. Start reads the generator
 * values once and caches them, so it must follow Initialize and RunModulators, and later changes
 * to those values count only from the next Start. Update advances the clocks, and the Final
 * methods then compute from the current state without changing it.
 */
#include "engine/kinds/SoundFontSubVoice.h"

#include <cmath>
#include <limits>

#include "soundfont/SoundFontSample.h"

namespace ostra {

bool SoundFontSubVoice::Start(float playerSampleRate, int32_t key)
{
    vibLfo.Start(VibLfoDelay(), VibLfoFrequency());
    modLfo.Start(ModLfoDelay(), ModLfoFrequency());
    // Hold and decay depend on the key. Volume sustain is an attenuation in decibels, so 20
    // becomes a level of 0.1; modulation sustain below is a percentage taken off, so 30 becomes
    // 0.7.
    volEnv.Start(VolEnvDelay(), VolEnvAttack(), VolEnvHold() * GetVolEnvHoldScaling(key),
                 VolEnvDecay() * GetVolEnvDecayScaling(key), std::pow(10.0f, -VolEnvSustain() / 20.0f),
                 VolEnvRelease());
    modEnv.Start(ModEnvDelay(), ModEnvAttack(), ModEnvHold() * GetModEnvHoldScaling(key),
                 ModEnvDecay() * GetModEnvDecayScaling(key), 1.0f - ModEnvSustain() / 100.0f, ModEnvRelease());

    // The region must have a sample. Pitches add up in cents: a 22050 Hz sample on a 44100 Hz
    // player starts at -1200, and key 72 over root 60 at scale 100 adds 1200, giving 0 before
    // tuning.
    const SoundFontSample& sample = *Sample();
    // 1200 · log2(sample rate / player rate): the pitch the bare sample plays at.
    deltaPitchFixed = -1731.234f * std::log(playerSampleRate * 440.0f / (440.0f * float(sample.SampleRate()))) +
                      TuningScale() * float(key - RootKey()) + TuningFine() + 100.0f * TuningCoarse() +
                      float(sample.PitchCorrection());

    const float q = InitialFilterQ();
    // A resonance of 3.01 dB maps to 1, and 23.01 dB to 0.1.
    filterInvQLinear = std::pow(10.0f, -(q - 3.01f) / 20.0f);
    cachedModLfoToVolume = ModLfoToVolume();
    // Half the resonance is added to the attenuation, so a filter Q of 6 dB lowers the gain by 3
    // dB.
    cachedInitialAttPlusHalfInitialFilterQ = q * 0.5f + InitialAttenuation();
    cachedModEnvToPitch = ModEnvToPitch();
    cachedModLfoToPitch = ModLfoToPitch();
    cachedVibLfoToPitch = VibLfoToPitch();
    cachedModEnvToFilterFc = ModEnvToFilterFc();
    cachedModLfoToFilterFc = ModLfoToFilterFc();
    cachedInitialFilterCutoff = InitialFilterCutoff();

    // What is not needed is never advanced by Update. Its value may then be stale, but the amounts
    // it is multiplied by are all zero.
    needModEnv = cachedModEnvToPitch != 0.0f || cachedModEnvToFilterFc != 0.0f;
    needModLfo = cachedModLfoToVolume != 0.0f || cachedModLfoToPitch != 0.0f || cachedModLfoToFilterFc != 0.0f;
    needVibLfo = cachedVibLfoToPitch != 0.0f;
    // Without an LFO on the volume (or on anything) the attenuation factor
    // never changes: worked out once here, it is the very value every update
    // would compute.
    fixedAttenuation = cachedModLfoToVolume == 0.0f || !needModLfo;
    if (fixedAttenuation)
        attenuationFactor = AttenuationFactor();

    lastGain = lastDeltaPitch = lastFilterCutoff = std::numeric_limits<float>::lowest();
    killedExclusiveClass = false;
    return needVibLfo;
}

void SoundFontSubVoice::Update(float seconds, float pitchOffsetSemitones)
{
    userPitch = 100.0f * pitchOffsetSemitones;
    // Runs unconditionally, since both the gain and IsDone depend on it.
    volEnv.Update(seconds);
    if (needModEnv)
        modEnv.Update(seconds);
    if (needVibLfo)
        vibLfo.Update(seconds);
    if (needModLfo)
        modLfo.Update(seconds);
}

void SoundFontSubVoice::Release()
{
    volEnv.Release();
    modEnv.Release();
}

void SoundFontSubVoice::KillExclusiveClass()
{
    // The flag tells the owner to leave this sub-voice out of a later release or quick release,
    // which would disturb the shutdown fall.
    killedExclusiveClass = true;
    volEnv.Shutdown();
}

float SoundFontSubVoice::AttenuationFactor() const
{
    // In decibels before the power: an LFO amount of 6 at value 1 against an attenuation of 20
    // gives -14 dB, a factor of about 0.2.
    return std::pow(10.0f, (cachedModLfoToVolume * modLfo.Value() - cachedInitialAttPlusHalfInitialFilterQ) / 20.0f);
}

float SoundFontSubVoice::FinalGain() const
{
    return (fixedAttenuation ? attenuationFactor : AttenuationFactor()) * volEnv.Value();
}

float SoundFontSubVoice::FinalDeltaPitch() const
{
    return deltaPitchFixed + userPitch + modEnv.Value() * cachedModEnvToPitch + modLfo.Value() * cachedModLfoToPitch +
           vibLfo.Value() * cachedVibLfoToPitch;
}

float SoundFontSubVoice::FinalFilterCutoff() const
{
    // Nothing moves the cutoff: 2^(0 / 1200) is exactly 1.
    if (cachedModEnvToFilterFc == 0.0f && cachedModLfoToFilterFc == 0.0f)
        return cachedInitialFilterCutoff;
    // The shift is in cents: an envelope at 0.5 with an amount of 2400 gives 1200, which doubles
    // the cutoff.
    return std::exp2((modEnv.Value() * cachedModEnvToFilterFc + modLfo.Value() * cachedModLfoToFilterFc) / 1200.0f) *
           cachedInitialFilterCutoff;
}

} // namespace ostra
