#pragma once
// Plays a SequenceEnvelope: one step value per advance-rate model updates,
// looping between the loop and release steps while the note is held and
// stepping on from the release step after release. Synchronised sequences
// take their step from the song time.
#include "engine/states/EnvelopeState.h"

namespace ostra {

class SequenceEnvelope;

class SequenceEnvelopeState final : public EnvelopeState {
public:
    enum class State : int32_t { Off = 0, Attack = 1, Release = 2, Shutdown = 3 };

    SequenceEnvelopeState(ParameterControllerState* owner, SequenceEnvelope* envelope, bool manualReleaseMode,
                          int32_t sampleRate, bool trackPreviewTime, double projectUpdateFreqHz);

    float PreviewTime() const override { return float(previewtime); }
    bool IsDone() const override { return IsDoneWhenOff(state == State::Off); }
    void Start() override;
    void Release() override;
    void QuickRelease(bool quick) override;
    void Update(const UpdateContext& context) override;
    bool CheckForUserModifications(const AdvanceContext* context) override;

    SequenceEnvelope* GetSequenceEnvelope() const;
    void ReloadParamsFromEnvelope();
    State CurrentState() const { return state; }
    int32_t StepIndex() const { return idx; }

private:
    void TakeStep(const UpdateContext& context);
    float StepValue(int32_t index) const;
    int32_t StepCount() const;

    State state = State::Off;
    double projectUpdateFreqHz;
    int32_t idx = 0;
    int32_t advanceRate = 1;
    int32_t updateCount = 0;
    int32_t previewtime = 0;
    int32_t releaseIdx = 0;
    int32_t loopIdx = 0;
};

} // namespace ostra
