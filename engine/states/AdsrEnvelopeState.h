#pragma once
// Plays an AdsrEnvelope: delay, attack, hold, decay, sustain until release,
// release, and a short shutdown fade for quick releases. Times are seconds
// of envelope time, which runs at speedRate times real time.
#include "engine/states/EnvelopeState.h"

namespace ostra {

class AdsrEnvelope;

class AdsrEnvelopeState final : public EnvelopeState {
public:
    enum class State : int32_t { Off = 0, Delay = 1, Attack = 2, Hold = 3, Decay = 4, Sustain = 5, Release = 6, Shutdown = 7 };

    AdsrEnvelopeState(ParameterControllerState* owner, AdsrEnvelope* envelope, bool manualReleaseMode,
                      int32_t sampleRate, bool trackPreviewTime);

    float PreviewTime() const override { return previewTime; }
    bool IsDone() const override { return IsDoneWhenOff(state == State::Off); }
    void Start() override;
    void Release() override;
    void QuickRelease(bool quick) override;
    void Update(const UpdateContext& context) override;
    bool CheckForUserModifications(const AdvanceContext* context) override;

    AdsrEnvelope* GetAdsrEnvelope() const;
    State CurrentState() const { return state; }
    float Time() const { return time; }
    float GetStartTimeForState(State s) const;
    float GetEndTimeForState(State s) const;
    // Re-reads the stage times; keepReleaseStart keeps a running release
    // anchored where it began.
    void ReloadParamFromEnvelopes(bool keepReleaseStart = false);
    void Reset() { state = State::Off; }

private:
    // The steps of Update, which runs for every envelope of every voice on
    // every update; defined with it.
    inline float Shape(int32_t segment, float u) const;
    inline void AdvanceThroughTimedStages();
    inline void ComputeValue();
    inline void UpdatePreviewTime(float dt);
    void RelocateAfterEdit();

    float attackStartTime = 0.0f;
    float holdStartTime = 0.0f;
    float decayStartTime = 0.0f;
    float decayTime = 0.0f;
    float releaseStartTime = 0.0f;
    float releaseDuration = 0.0f;
    float attackPreviewTime = 0.0f;
    float releaseShutdownPreviewTime = 0.0f;
    float releasePreviewStartTime = 0.0f;
    float releasePreviewEndTime = 0.0f;
    float sustainLevel = 0.0f;
    float releaseLevel = 0.0f;
    State state = State::Off;
    float previewTime = 0.0f;
};

} // namespace ostra
