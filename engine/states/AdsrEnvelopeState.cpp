/*
 * Turns elapsed envelope time into a level between silence and full. Start resets the clock, and
 * each Update adds the scaled delta, moves the state past finished stages, and computes the value
 * from the curve segment of the current one. Stage starts are absolute points on that one clock,
 * summed up by ReloadParamFromEnvelopes. After an edit, CheckForUserModifications reloads them and
 * RelocateAfterEdit finds the stage that now covers the current time. The numeric order of State
 * matters, since stages are advanced by adding one and compared with >=.
 */
#include "engine/states/AdsrEnvelopeState.h"

#include <algorithm>
#include <cmath>

#include "model/envelopes/AdsrEnvelope.h"

namespace ostra {

namespace {

// Segments of the envelope's internal curve.
constexpr int32_t AttackSegment = 0;
// The hold has no segment here because its value is a constant 1.
constexpr int32_t DecaySegment = 2;
constexpr int32_t ReleaseSegment = 3;

// Decay is left out: it ends when the value reaches the sustain level, not when a time has passed.
bool IsTimedStage(AdsrEnvelopeState::State s)
{
    using State = AdsrEnvelopeState::State;
    return s == State::Delay || s == State::Attack || s == State::Hold;
}

} // namespace

AdsrEnvelopeState::AdsrEnvelopeState(ParameterControllerState* owner, AdsrEnvelope* envelope, bool manualReleaseMode,
                                     int32_t sampleRate, bool trackPreviewTime)
    : EnvelopeState(owner, envelope, manualReleaseMode, sampleRate, trackPreviewTime)
{
}

AdsrEnvelope* AdsrEnvelopeState::GetAdsrEnvelope() const
{
    return static_cast<AdsrEnvelope*>(envelope);
}

// Delay 0.1, attack 0.2, hold 0.3 and decay 0.5 give stage starts of 0.1, 0.3 and 0.6. The
// preview's release then starts at 0.6 + 0.5 - 0.1 = 1.0.
void AdsrEnvelopeState::ReloadParamFromEnvelopes(bool keepReleaseStart)
{
    const AdsrEnvelope* adsr = GetAdsrEnvelope();
    if (!adsr)
        return;
    const float delay = adsr->DelayTime();
    const float decay = adsr->DecayTime();
    const float release = adsr->ReleaseTime();
    attackStartTime = delay;
    holdStartTime = delay + adsr->AttackTime();
    decayStartTime = holdStartTime + adsr->HoldTime();
    // The floor keeps ComputeValue from dividing by zero when the decay is set to 0.
    decayTime = std::max(decay, 0.001f);
    // The preview runs without the delay and uses the decay as edited.
    releasePreviewStartTime = decayStartTime + decay - delay;
    releasePreviewEndTime = releasePreviewStartTime + release;
    releaseDuration = release;
    sustainLevel = adsr->SustainGain();
    shutdownStartTime = 0.0f;
    if (!keepReleaseStart)
        releaseStartTime = 0.0f;
}

float AdsrEnvelopeState::GetStartTimeForState(State s) const
{
    switch (s) {
    case State::Attack: return attackStartTime;
    case State::Hold: return holdStartTime;
    case State::Decay: return decayStartTime;
    case State::Release: return releaseStartTime;
    case State::Shutdown: return shutdownStartTime;
    default: return 0.0f;
    }
}

// Only the stages from Delay to Decay have an end here. The others return 0, which must not be
// read as a time.
float AdsrEnvelopeState::GetEndTimeForState(State s) const
{
    switch (s) {
    case State::Delay: return attackStartTime;
    case State::Attack: return holdStartTime;
    case State::Hold: return decayStartTime;
    case State::Decay: return decayStartTime + decayTime;
    default: return 0.0f;
    }
}

void AdsrEnvelopeState::Start()
{
    time = previewTime = attackPreviewTime = releaseShutdownPreviewTime = 0.0f;
    value = 0.0f;
    state = State::Delay;
    ReloadParamFromEnvelopes();
}

void AdsrEnvelopeState::Release()
{
    // A release this short switches off at once, which also keeps the division by releaseDuration
    // in ComputeValue away from zero.
    if (releaseDuration <= 0.0001f) {
        state = State::Off;
        value = 0.0f;
        return;
    }
    state = State::Release;
    releaseStartTime = time;
    // The fade scales down from the level reached so far, so a release at 0.4 in mid-attack starts
    // from 0.4 and does not jump to the sustain level.
    releaseLevel = value;
}

void AdsrEnvelopeState::QuickRelease(bool quick)
{
    QuickReleaseTo(state, quick, true);
}

inline float AdsrEnvelopeState::Shape(int32_t segment, float u) const
{
    return GetAdsrEnvelope()->GetCurve().GetValueAtTimeInSegment(segment, u);
}

// Loops because one update can cross several stages. With delay 0.1, attack 0 and hold 0.05, time
// 0.12 goes from Delay straight to Hold; a zero-length attack is thus never computed, and its
// division by zero never happens.
inline void AdsrEnvelopeState::AdvanceThroughTimedStages()
{
    while (IsTimedStage(state) && time >= GetEndTimeForState(state))
        state = State(int32_t(state) + 1);
}

inline void AdsrEnvelopeState::ComputeValue()
{
    switch (state) {
    case State::Delay: value = 0.0f; break;
    case State::Attack:
        value = Shape(AttackSegment, (time - attackStartTime) / (holdStartTime - attackStartTime));
        break;
    case State::Hold: value = 1.0f; break;
    case State::Decay: {
        const float u = std::min(1.0f, (time - decayStartTime) / decayTime);
        const float c = Shape(DecaySegment, u);
        // Blends from 1 down to the sustain level: with sustain 0.6, a curve value of 0.5 gives
        // 0.8. A sustain level of 1 matches at once and ends the decay on its first update.
        value = (1.0f - c) + sustainLevel * c;
        if (std::fabs(value - sustainLevel) < 0.0001f)
            state = State::Sustain;
        break;
    }
    case State::Release: {
        const float u = std::min(1.0f, (time - releaseStartTime) / releaseDuration);
        const float c = Shape(ReleaseSegment, u);
        value = std::max(0.0f, (1.0f - c) * releaseLevel);
        break;
    }
    case State::Shutdown: {
        // The shutdown fade is linear and does not use the envelope's curve.
        const float u = std::min(1.0f, (time - shutdownStartTime) / ShutdownTime);
        value = shutdownLevel * (1.0f - u);
        break;
    }
    default: break;
    }
}

// The preview position waits at releasePreviewStartTime while the envelope sustains. An early
// release jumps ahead to that point, so the release part is always shown from its beginning.
inline void AdsrEnvelopeState::UpdatePreviewTime(float dt)
{
    if (state == State::Off || state == State::Delay) {
        previewTime = 0.0f;
    } else if (state == State::Release || state == State::Shutdown) {
        releaseShutdownPreviewTime += dt;
        previewTime = std::min(releasePreviewStartTime + releaseShutdownPreviewTime, releasePreviewEndTime);
    } else {
        attackPreviewTime += dt;
        previewTime = std::min(attackPreviewTime, releasePreviewStartTime);
    }
}

void AdsrEnvelopeState::Update(const UpdateContext& context)
{
    if (state == State::Off)
        return;
    const float dt = float(context.Delta) * speedRate;
    time += dt;
    // A sustaining envelope holds its value; most envelopes spend most
    // updates there. Only the decay leads into the sustain, and that update
    // switched it off if the value was silent: the held value is not.
    if (state != State::Sustain) {
        AdvanceThroughTimedStages();
        ComputeValue();
        // The delay outputs zero as well, so silence may end the envelope only from the decay on.
        // This is also how a finished release or shutdown reaches Off.
        if (state >= State::Decay && value <= Silence)
            state = State::Off;
    }
    if (trackPreviewTime)
        UpdatePreviewTime(dt);
}

void AdsrEnvelopeState::RelocateAfterEdit()
{
    if (state >= State::Delay && state <= State::Decay) {
        for (State s : {State::Delay, State::Attack, State::Hold, State::Decay}) {
            // Both ends are inclusive, so on a boundary the earlier stage wins, and the next
            // Update moves it on.
            if (GetStartTimeForState(s) <= time && time <= GetEndTimeForState(s)) {
                state = s;
                return;
            }
        }
        // The edit made the stages so short that the current time lies past the decay, so the note
        // fades out quickly.
        QuickRelease(true);
    } else if (state == State::Release) {
        if (time - releaseStartTime > releaseDuration)
            QuickRelease(true);
    }
}

bool AdsrEnvelopeState::CheckForUserModifications(const AdvanceContext* context)
{
    if (envelope && version != envelope->PlayerVersion() && state != State::Off) {
        // Only a running release keeps its start time. If it began at 2.0, a reset to 0 at time
        // 2.1 would make 0.1 seconds of release look like 2.1, and RelocateAfterEdit would cut it
        // off.
        ReloadParamFromEnvelopes(state == State::Release);
        RelocateAfterEdit();
    }
    return EnvelopeState::CheckForUserModifications(context);
}

} // namespace ostra
