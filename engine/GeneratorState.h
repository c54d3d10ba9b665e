#pragma once
// The run-time side of one generator of an instrument while one voice plays
// it: its native generator inside the voice's native synth voice, and the
// note, frequency, gain and pan it pushes there. Kinds that upload samples,
// wave tables or operators derive from it; every other kind plays as this
// class itself.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/ParameterControllerState.h"
#include "engine/binding/OstraCore.h"

namespace ostra {

class Generator;
class InstrumentChannel;
class Note;
class VoiceState;

class GeneratorState : public ParameterControllerState {
public:
    // Sets one field of the state from a parameter value that never goes to
    // the native side under its own id.
    using ParamUpdateDelegate = void (*)(GeneratorState& state, float value);

    GeneratorState(VoiceState* voiceState, Generator* generator);

    bool ManualReleaseMode() const override;
    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;
    float GetParameterValue(const ParameterInfo& parameter, ParameterControlGroup group) override;
    using ParameterControllerState::Trigger;
    virtual void Trigger(Note& note);
    // A legato or arpeggio step on the same voice: the envelopes run on.
    virtual void ChangeNote(Note& note);
    void Release() override;
    virtual void QuickRelease();
    void Update(const UpdateContext& context) override;
    void UpdateHighFrequency(const UpdateContext& context) override;
    virtual bool GetPlayingWaveTablePosition(int32_t& waveTableIdA, int32_t& waveTableIdB, float& positionA,
                                             float& positionB);
    virtual bool GetPlayingSamplePosition(int32_t& sampleId, float& position);
    virtual bool IsDonePlaying() const;

    int32_t GetNoteValueWithBasePitchOverride(const Note& note) const;
    bool GetPerNoteControlledParameterValue(int32_t paramId, bool useCurve, float& value) const;
    void BuildPerNoteCurveControlGroup(Note& note);
    // The note value after the slide of the voice's note at the update.
    float GetSlideNoteValue(const UpdateContext& context) const;
    void UpdateFrequency(const UpdateContext& context);
    void UpdatePan();
    void UpdateVolume();
    void UpdateEnvelopeDynamics();

    ostra::VoiceState* GetVoiceState() const { return voiceState; }
    Generator* GetGenerator() const;
    OstraCore::GeneratorHandle NativeGenerator() const { return nativeGenerator; }
    int32_t NoteOnValue() const { return noteOnValue; }
    float NoteValueIncludingSlideAndPitch() const { return noteValueIncludingSlideAndPitch; }
    float LastNativeFrequency() const { return lastNativeFrequency; }
    float LastNativeVolume() const { return lastNativeVolume; }
    float LastNativePan() const { return lastNativePan; }
    int32_t PitchTranspose() const { return pitchTranspose; }
    int32_t BasePitch() const { return basePitch; }

    using SpecialParameterTable = std::array<std::pair<int32_t, ParamUpdateDelegate>, 10>;
    // The parameters that only set a field of the state, by parameter id.
    static const SpecialParameterTable& SpecialParameters();
    // None when the id is not one of them.
    static ParamUpdateDelegate FindSpecialParameter(int32_t paramId);
    // Rounds half away from zero into the int32 range; not-a-number gives 0.
    static int32_t RoundToInt32(float value);

protected:
    // The one place values leave for the native generator; an empty handle
    // (a kind without native type) sends nothing.
    virtual void SendGeneratorParameter(uint32_t id, float value);
    virtual void SendGeneratorParameter(uint32_t id, const std::string& text);
    const InstrumentChannel* GetInstrumentChannel() const;

    ostra::VoiceState* voiceState;
    OstraCore::GeneratorHandle nativeGenerator = nullptr;
    float volumeParam = 1.0f;
    float volumeEnvelope = 1.0f;
    int32_t pitchTranspose = 0;
    float pitchTuning = 0.0f;
    int32_t basePitch = -1;
    float panParam = 0.0f;
    float perNotePan = 0.0f;
    float perNoteVelocity = 1.0f;
    float perNotePitchTuning = 0.0f;
    float perNoteAfterTouch = 0.0f;
    // Outside any value that can be sent, so the first update sends all three.
    float lastNativeVolume = -1.0f;
    float lastNativeFrequency = -1.0f;
    float lastNativePan = -1000.0f;
    int32_t noteOnValue = 0;
    float noteValueIncludingSlideAndPitch = 0.0f;
};

} // namespace ostra
