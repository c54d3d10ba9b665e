#pragma once
// One sample of a playing sound-font note: the generator values of its
// preset and instrument regions, with the voice's volume and modulation
// envelopes and vibrato and modulation LFOs, evaluated once per model
// update into a gain, a pitch offset and a filter cutoff.
#include <cstdint>

#include "engine/kinds/SoundFontEnvelope.h"
#include "engine/kinds/SoundFontLFO.h"
#include "soundfont/SoundFontModel.h"

namespace ostra {

class SoundFontSubVoice : public SoundFontModel {
public:
    SoundFontSubVoice() = default;

    // Returns whether the vibrato LFO affects anything.
    bool Start(float playerSampleRate, int32_t key);
    void Update(float seconds, float pitchOffsetSemitones);
    void Release();
    void Shutdown() { volEnv.Shutdown(); }
    void KillExclusiveClass();

    float FinalGain() const;
    float FinalDeltaPitch() const;
    float FinalFilterCutoff() const;
    float FinalFilterInvQLinear() const { return filterInvQLinear; }
    bool IsDone() const { return volEnv.IsDone(); }
    bool KilledExclusiveClass() const { return killedExclusiveClass; }
    const SoundFontEnvelope& VolumeEnvelope() const { return volEnv; }
    const SoundFontEnvelope& ModulationEnvelope() const { return modEnv; }

    // How the sound engine loops this sub-voice's sample, as it sees the
    // values sent at the start: a sample that loops for as long as the
    // note sounds (or until its release) cannot reach its end there.
    enum class EngineLoop : uint8_t { None, Always, UntilRelease };
    EngineLoop engineLoop = EngineLoop::None;

    // The values last sent to the sound engine; the lowest float before
    // the first update, so that it sends all three.
    float lastGain = 0.0f;
    float lastDeltaPitch = 0.0f;
    float lastFilterCutoff = 0.0f;

private:
    float AttenuationFactor() const;

    SoundFontLFO vibLfo;
    SoundFontLFO modLfo;
    SoundFontEnvelope volEnv{false};
    SoundFontEnvelope modEnv{true};
    float deltaPitchFixed = 0.0f;
    float filterInvQLinear = 1.0f;
    float userPitch = 0.0f;
    bool needModEnv = true;
    bool needModLfo = true;
    bool needVibLfo = true;
    bool killedExclusiveClass = false;
    bool fixedAttenuation = false;
    float attenuationFactor = 1.0f;
    float cachedModLfoToVolume = 0.0f;
    float cachedInitialAttPlusHalfInitialFilterQ = 0.0f;
    float cachedModEnvToPitch = 0.0f;
    float cachedModLfoToPitch = 0.0f;
    float cachedVibLfoToPitch = 0.0f;
    float cachedModEnvToFilterFc = 0.0f;
    float cachedModLfoToFilterFc = 0.0f;
    float cachedInitialFilterCutoff = 0.0f;
};

} // namespace ostra
