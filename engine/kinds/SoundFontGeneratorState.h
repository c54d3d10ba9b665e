#pragma once
// Plays one note of a sound-font generator: one sub-voice per pair of a
// preset region and an instrument region that covers the note's key and
// velocity. The sound engine plays each sub-voice's sample with its loop,
// pan and filter resonance; this state runs the envelopes, LFOs and
// modulators and sends each sub-voice's gain, pitch and cutoff when they
// change. Exclusive classes cut the matching sub-voices of other notes of
// the same preset on the channel.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/kinds/SoundFontSubVoice.h"
#include "engine/states/GeneratorState.h"

namespace ostra {

class SoundFontPreset;

class SoundFontGeneratorState final : public GeneratorState {
public:
    SoundFontGeneratorState(VoiceState* voiceState, Generator* generator);

    void UpdateUncontrolledNativeParameters() override;
    using GeneratorState::Trigger;
    void Trigger(Note& note) override;
    void Release() override;
    void QuickRelease() override;
    void Update(const UpdateContext& context) override;
    void ValidateIntegrity() override {}
    bool IsDonePlaying() const override;

    void KillExclusiveClass(int32_t exclusiveClass);
    void KillOtherGeneratorsExclusiveClass(int32_t exclusiveClass);

    const SoundFontPreset* Preset() const { return preset.get(); }
    int32_t NumActiveSubVoices() const { return numActiveSubVoices; }
    const SoundFontSubVoice& SubVoice(int32_t i) const { return *subVoices[size_t(i)]; }

private:
    SoundFontSubVoice& GetSubVoice(int32_t i);
    int32_t SetupSubVoices(Note& note);
    void SendSubVoiceIndex(int32_t i) { SendGeneratorParameter(OstraCore::PARAM_SF2_VOICE_INDEX, float(i)); }
    void SendSampleData(const float* data);
    float PlayerSampleRate() const;
    bool LoopsInEngine(const SoundFontSubVoice& v) const;
    bool HoldsLoopingSubVoice() const;

    // Shared with the generator and the bank cache, which keeps it alive
    // until this state lets go.
    std::shared_ptr<const SoundFontPreset> preset;
    // Grows as needed and is reused across notes.
    std::vector<std::unique_ptr<SoundFontSubVoice>> subVoices;
    int32_t numActiveSubVoices = 0;
    // Released since the last trigger; the sound engine's release stops
    // loops that last until release.
    bool released = false;
    // HoldsLoopingSubVoice as of the last trigger, release or update: only
    // those change what the sound engine holds or how it loops.
    bool loopHolds = false;
};

} // namespace ostra
