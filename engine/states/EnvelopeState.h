#pragma once
// The playback position and current value of one model envelope for one
// parameter of one run-time controller state. The controller state creates
// one per envelope, starts it with the note or the song, updates it at every
// model update and reads its value to send the parameter.
#include <cstdint>

#include "engine/states/AdvanceContext.h"
#include "engine/states/UpdateContext.h"

namespace ostra {

class Envelope;
class ParameterControllerState;

class EnvelopeState {
public:
    // Length of the fade-out that ends a quick release, in envelope seconds.
    static constexpr float ShutdownTime = 0.01f;
    // Below this level an envelope counts as silent.
    static constexpr float Silence = 0.001f;

    EnvelopeState(ParameterControllerState* owner, Envelope* envelope, bool manualReleaseMode, int32_t sampleRate,
                  bool trackPreviewTime);
    virtual ~EnvelopeState() = default;
    EnvelopeState(const EnvelopeState&) = delete;
    EnvelopeState& operator=(const EnvelopeState&) = delete;

    virtual float PreviewTime() const = 0;
    virtual bool IsDone() const = 0;
    virtual void Release() = 0;
    virtual void QuickRelease(bool quick) = 0;
    virtual void Update(const UpdateContext& context) = 0;
    virtual void ValidateIntegrity() const {}
    virtual void Start() {}
    // True when the envelope was edited since the last look; records the
    // new version.
    virtual bool CheckForUserModifications(const AdvanceContext* context);

    ostra::Envelope* GetEnvelope() const { return envelope; }
    ParameterControllerState* ControllerState() const { return paramCtrlState; }
    float Value() const { return value * valueScale; }
    float RawValue() const { return value; }
    bool HighFrequency() const { return highFrequency; }
    bool ForceZeroVolumeAtEnd() const { return forceZeroVolumeAtEnd; }
    // The envelope's parameter flags read once: the done-playing checks ask
    // for every voice on every update.
    bool IsVolumeStyle() const { return volumeStyle; }
    float SpeedRate() const { return speedRate; }
    void SetSpeedRate(float rate) { speedRate = rate; }
    float ValueScale() const { return valueScale; }
    void SetValueScale(float scale) { valueScale = scale; }

protected:
    // The rule every kind shares once its state is Off: done, except that a
    // manually released note waits for the value to fall silent.
    bool IsDoneWhenOff(bool off) const { return off && (!manualReleaseMode || value < 0.001f); }

    // A quick release fades out from the current level when it may (and
    // something is still audible); otherwise the envelope stops at once.
    template <class State>
    void QuickReleaseTo(State& state, bool quick, bool fadeAllowed)
    {
        if (quick && fadeAllowed && value > Silence) {
            if (state != State::Shutdown) {
                state = State::Shutdown;
                shutdownLevel = value;
                shutdownStartTime = time;
            }
            return;
        }
        state = State::Off;
    }

    bool trackPreviewTime;
    bool highFrequency = false;
    bool manualReleaseMode;
    bool forceZeroVolumeAtEnd = false;
    bool volumeStyle = false;
    int32_t sampleRate;
    float value = 0.0f;
    float time = 0.0f;
    float shutdownStartTime = 0.0f;
    float shutdownLevel = 0.0f;
    float speedRate = 1.0f;
    float valueScale = 1.0f;
    int64_t version = 0;
    ostra::Envelope* envelope;
    ParameterControllerState* paramCtrlState;
};

} // namespace ostra
