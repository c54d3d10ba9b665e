/*
 * Turns a list of step values into an envelope value. Start caches the rate and the loop and
 * release steps, Update counts its calls and lets TakeStep move on when a step has been held long
 * enough, and Release jumps to the release step. Off freezes the value, while Shutdown leaves the
 * steps and fades.
 */
#include "engine/states/SequenceEnvelopeState.h"

#include <algorithm>
#include <cmath>

#include "model/envelopes/EnvelopeMode.h"
#include "model/envelopes/SequenceEnvelope.h"

namespace ostra {

SequenceEnvelopeState::SequenceEnvelopeState(ParameterControllerState* owner, SequenceEnvelope* envelope,
                                             bool manualReleaseMode, int32_t sampleRate, bool trackPreviewTime,
                                             double projectUpdateFreqHz)
    : EnvelopeState(owner, envelope, manualReleaseMode, sampleRate, trackPreviewTime),
      projectUpdateFreqHz(projectUpdateFreqHz)
{
}

SequenceEnvelope* SequenceEnvelopeState::GetSequenceEnvelope() const
{
    return static_cast<SequenceEnvelope*>(envelope);
}

int32_t SequenceEnvelopeState::StepCount() const
{
    return GetSequenceEnvelope()->Length();
}

float SequenceEnvelopeState::StepValue(int32_t index) const
{
    const auto& values = GetSequenceEnvelope()->Values();
    if (values.empty())
        return 0.0f;
    return values[size_t(std::clamp(index, 0, int32_t(values.size()) - 1))];
}

void SequenceEnvelopeState::ReloadParamsFromEnvelope()
{
    const SequenceEnvelope* sequence = GetSequenceEnvelope();
    advanceRate = sequence->AdvanceRate();
    // Without a release point this is one past the last step, so a held note runs through the
    // whole sequence.
    releaseIdx = sequence->HasReleasePoint() ? int32_t(sequence->Release()) : StepCount();
    loopIdx = sequence->HasLoopPoint() ? int32_t(sequence->Loop()) : 0;
}

void SequenceEnvelopeState::Start()
{
    time = 0.0f;
    idx = 0;
    state = State::Attack;
    value = StepValue(0);
    updateCount = 0;
    ReloadParamsFromEnvelope();
}

void SequenceEnvelopeState::TakeStep(const UpdateContext& context)
{
    if (GetSequenceEnvelope()->Mode() == EnvelopeMode::Sync) {
        // The small addend keeps a product that lands just under a whole number from losing an
        // update. At 60 updates a second and a rate of 4, time 0.5 gives 30 / 4, step 7.
        idx = int32_t(std::floor(context.Time * projectUpdateFreqHz + 0.0001)) / advanceRate;
    } else {
        time += float(context.Delta);
        idx += 1;
    }
    if (state == State::Attack) {
        if (idx >= releaseIdx) {
            const int32_t loopLength = releaseIdx - loopIdx;
            // The remainder matters because a synchronised index can be far past the release step:
            // with loop 2 and release 6, index 15 becomes 2 + 9 % 4 = 3.
            if (GetSequenceEnvelope()->HasLoopPoint() && loopLength > 0)
                idx = loopIdx + (idx - releaseIdx) % loopLength;
            else
                idx = releaseIdx;
        }
        value = StepValue(std::min(idx, StepCount() - 1));
    } else if (state == State::Release) {
        value = StepValue(std::min(idx, StepCount() - 1));
        if (idx >= StepCount()) {
            state = State::Off;
            if (forceZeroVolumeAtEnd)
                value = 0.0f;
        }
    }
}

void SequenceEnvelopeState::Update(const UpdateContext& context)
{
    if (state == State::Off)
        return;
    if (state == State::Shutdown) {
        time += float(context.Delta);
        // Falls linearly from the shutdown level; the inner minimum keeps it at zero once the time
        // is up.
        value = shutdownLevel * (1.0f - std::min(1.0f, (time - shutdownStartTime) / ShutdownTime));
        return;
    }
    // Checked before counting, so at a rate of 3 the first three updates keep step 0 and the
    // fourth takes step 1.
    if (updateCount >= advanceRate) {
        updateCount = 0;
        TakeStep(context);
    }
    updateCount += 1;
    previewtime = idx;
}

void SequenceEnvelopeState::Release()
{
    // With no release point the state stays as it is and the steps play on, unless the volume has
    // to end at zero.
    if (!GetSequenceEnvelope()->HasReleasePoint()) {
        if (forceZeroVolumeAtEnd) {
            state = State::Off;
            value = 0.0f;
        }
        return;
    }
    // Restarting the count gives the release step its full hold.
    updateCount = 0;
    idx = int32_t(GetSequenceEnvelope()->Release());
    if (idx == StepCount() && forceZeroVolumeAtEnd) {
        state = State::Off;
        value = 0.0f;
        return;
    }
    value = StepValue(std::min(idx, StepCount() - 1));
    state = State::Release;
}

void SequenceEnvelopeState::QuickRelease(bool quick)
{
    QuickReleaseTo(state, quick, GetSequenceEnvelope()->IsVolumeStyle());
}

bool SequenceEnvelopeState::CheckForUserModifications(const AdvanceContext* context)
{
    // Refreshes the cached steps and rate but keeps the index and count, so an edited envelope
    // plays on from where it is.
    if (envelope && version != envelope->PlayerVersion() && state != State::Off)
        ReloadParamsFromEnvelope();
    return EnvelopeState::CheckForUserModifications(context);
}

} // namespace ostra
