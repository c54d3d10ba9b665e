#pragma once
// Plays a CurveEnvelope: a free curve over a normalised time axis, timed in
// quarter notes, seconds or as a phase, free-running from the note start or
// synchronised to the song, with optional loop and release points and a
// one-pole smoothing of its output.
#include "engine/states/EnvelopeState.h"

namespace ostra {

class CurveEnvelope;

class CurveEnvelopeState final : public EnvelopeState {
public:
    enum class State : int32_t { Off = 0, Delay = 1, Attack = 2, Release = 3, Shutdown = 4 };

    CurveEnvelopeState(ParameterControllerState* owner, CurveEnvelope* envelope, bool manualReleaseMode,
                       int32_t sampleRate, bool trackPreviewTime);

    float PreviewTime() const override { return time; }
    bool IsDone() const override { return IsDoneWhenOff(state == State::Off); }
    void Start() override;
    void Release() override;
    void QuickRelease(bool quick) override;
    void Update(const UpdateContext& context) override;
    bool CheckForUserModifications(const AdvanceContext* context) override;

    CurveEnvelope* GetCurveEnvelope() const;
    void ReloadParamsFromEnvelope();
    State CurrentState() const { return state; }
    float Time() const { return time; }
    float SmoothingFactor() const { return k; }

private:
    void AdvanceTime(const UpdateContext& context, float seconds, float envelopeSeconds);
    void UpdateAttack();
    void UpdateRelease();
    float FirstVertexValue() const;
    bool InFallingLastSegment() const;

    State state = State::Off;
    // Negative seconds left while delayed, then the position on the curve (0..1).
    float k = 1.0f;
    float prevValue = 0.0f;
    float releaseScale = 1.0f;
    float releaseStartTime = 1.0f;
    float loopStartTime = 0.0f;
};

} // namespace ostra
