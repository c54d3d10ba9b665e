#pragma once
// The run-time side of one generator of an instrument while one voice plays
// it: its native generator inside the voice's native synth voice, and the
// note, frequency, gain and pan it pushes there. Kinds that upload samples,
// wave tables or operators derive from it; every other kind plays as this
// class itself.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/states/ParameterControllerState.h"
#include "ostracore/binding/OstraCore.h"
#include "model/parameters/ParameterInfo.h"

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
    // These two run for every voice on every update and mostly find nothing
    // to send, hence inline.
    void UpdatePan()
    {
        const float pan = ClampOrFallback(panParam + perNotePan, -1.0f, 1.0f, 0.0f);
        if (!(pan == lastNativePan)) {
            SendGeneratorParameter(OstraCore::PARAM_GEN_PAN, pan);
            lastNativePan = pan;
        }
    }
    void UpdateVolume()
    {
        const float gain = volumeEnvelope * volumeParam;
        if (!(gain == lastNativeVolume)) {
            SendGeneratorParameter(OstraCore::PARAM_GEN_GAIN, gain);
            lastNativeVolume = gain;
        }
    }
    void UpdateEnvelopeDynamics();

    // Fetches the lines of the fields Update reads beyond the first line
    // (pitch, volume, pan, the last values sent, the envelope routes), so
    // that they arrive while other work runs.
    void PrefetchUpdateLines() const
    {
        __builtin_prefetch(&voiceState);
        __builtin_prefetch(&lastNativeVolume);
        __builtin_prefetch(&envelopeRoutes);
    }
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
    // One parameter of the envelope group with what its send needs, read
    // once from its description and the envelope states: the update of
    // every voice sends the group from these, without the walk through the
    // group's mask and the descriptions and the virtual send per parameter.
    struct EnvelopeRoute {
        const ParameterInfo* parameter = nullptr;
        // None: the parameter reads 0.
        const EnvelopeState* state = nullptr;
        int32_t id = 0;
        int32_t arrayIndex = -1;
        uint32_t nativeId = 0;
        // Set for a parameter that only sets a field of the state.
        ParamUpdateDelegate setter = nullptr;
        bool text = false;

        float Value() const { return state ? state->Value() : 0.0f; }
        // Whether sending the route does anything: a field of the state or
        // a native parameter to set.
        bool Sends() const { return setter || nativeId != 0; }
    };

    // The routes of the envelope group, in the order of its mask as the
    // mask now stands.
    const std::vector<EnvelopeRoute>& EnvelopeRoutes()
    {
        if (!envelopeRoutesBuilt || envelopeRoutesMask.words[0] != groupBitmaskEnvelope.words[0] ||
            envelopeRoutesMask.words[1] != groupBitmaskEnvelope.words[1])
            BuildEnvelopeRoutes();
        return envelopeRoutes;
    }
    // What GeneratorState::UpdateNativeParameter does for the route's
    // parameter with its value.
    void SendEnvelopeRoute(const EnvelopeRoute& route, float value)
    {
        if (!route.Sends())
            return;
        if (route.setter) {
            route.setter(*this, value);
            return;
        }
        if (route.text)
            SendTextParameter(*route.parameter);
        else
            SendGeneratorParameter(route.nativeId, value);
    }
    // Sends the envelope group from its routes for a kind that adds to how
    // the plain state sends a parameter: `before` (route, value) runs just
    // before the send, `after` (route, value) just after it, as the kind's
    // UpdateNativeParameter does around the plain send.
    template <class Before, class After>
    void SendEnvelopeRoutes(Before&& before, After&& after)
    {
        for (const EnvelopeRoute& route : EnvelopeRoutes()) {
            const float value = route.Value();
            before(route, value);
            SendEnvelopeRoute(route, value);
            after(route, value);
        }
    }
    static void NothingAroundTheSend(const EnvelopeRoute&, float) {}
    // The driven groups of such a kind: the envelope group from its routes,
    // `before` and `after` around each send, then the high-frequency and
    // automation groups.
    template <class Before, class After>
    void UpdateDrivenGroupsAround(Before&& before, After&& after)
    {
        if (HasEnvelopeGroup())
            SendEnvelopeRoutes(before, after);
        UpdateHighFrequencyAndAutomationGroups();
    }
    // For a kind whose parameter `octaveId` shifts the pitch the native side
    // derives from the frequency: the frequency goes out again at the next
    // update after that parameter was sent, though the note has not moved.
    void ResendFrequencyAfter(int32_t paramId, int32_t octaveId)
    {
        if (paramId == octaveId)
            lastNativeFrequency = -1.0f;
    }
    void UpdateDrivenNativeParametersResendingFrequencyAfter(int32_t octaveId)
    {
        UpdateDrivenGroupsAround(NothingAroundTheSend, [this, octaveId](const EnvelopeRoute& route, float) {
            ResendFrequencyAfter(route.id, octaveId);
        });
    }
    // For a kind that sends its parameters as the plain state does.
    void SendEnvelopeGroupThroughRoutes() { routesKind = RoutesKind::Plain; }
    // The envelope group goes out from its routes, exactly as sending each
    // of its parameters through UpdateNativeParameter would, for the plain
    // state and the kinds that say they send as it does; any other kind
    // sends parameter by parameter, unless it overrides this and sends the
    // routes its own way (as the FM state does).
    void UpdateDrivenNativeParameters() override;
    bool HasEnvelopeGroup() const
    {
        return (groupMask & (uint32_t(1) << uint32_t(ParameterControlGroup::Envelope))) != 0;
    }
    // The groups sent after the envelope group on every update.
    void UpdateHighFrequencyAndAutomationGroups()
    {
        UpdateNativeParametersForControlGroup(ParameterControlGroup::EnvelopeHighFrequency);
        UpdateNativeParametersForControlGroup(ParameterControlGroup::AutomationTrack);
    }

    // Not-a-number falls to `fallback`, so that it never passes a clamp.
    static float ClampOrFallback(float value, float low, float high, float fallback)
    {
        if (std::isnan(value))
            return fallback;
        return std::clamp(value, low, high);
    }

    // The one place values leave for the native generator; an empty handle
    // (a kind without native type) sends nothing.
    virtual void SendGeneratorParameter(uint32_t id, float value)
    {
        if (nativeGenerator)
            OstraCore::SetGeneratorParameter(nativeGenerator, id, value);
    }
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

private:
    enum class RoutesKind : uint8_t { Unknown, Plain, PerParameter };

    void BuildEnvelopeRoutes();
    // GetSlideNoteValue and UpdateFrequency, as Update runs them for every
    // voice; defined with Update.
    inline float NoteValueAt(const UpdateContext& context) const;
    float SlidingNoteValueAt(const Note& note, const UpdateContext& context) const;
    inline void FollowPitch(const UpdateContext& context);
    // A text parameter's model value, under its native id.
    void SendTextParameter(const ParameterInfo& parameter);

    // The last note value turned into a frequency and its frequency; not a
    // number until the first update.
    float frequencyNote = std::numeric_limits<float>::quiet_NaN();
    float noteFrequency = 0.0f;
    std::vector<EnvelopeRoute> envelopeRoutes;
    ParameterMask envelopeRoutesMask;
    bool envelopeRoutesBuilt = false;
    // Whether the routes stand for the sends of this kind: known for the
    // plain state itself and for kinds that say so, else every parameter
    // goes through UpdateNativeParameter.
    RoutesKind routesKind = RoutesKind::Unknown;
};

} // namespace ostra
