/*
 * Turns elapsed or song time into a position on the curve and reads the envelope's value there.
 * Start sets the state to Delay or Attack; each Update first advances time, then lets the current
 * state compute a raw value, and finally smooths it. Release and QuickRelease change the state
 * between updates, and the next Update carries on from the time and levels they leave behind. Once
 * the state is Off, Update leaves the value alone.
 */
#include "engine/states/CurveEnvelopeState.h"

#include <algorithm>
#include <cmath>

#include "engine/players/BasePlayer.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeMode.h"
#include "model/envelopes/EnvelopeUnits.h"

namespace ostra {

namespace {

float QuarterNotes(const Rational& duration)
{
    return float(duration.Numerator) / float(duration.Denominator);
}

} // namespace

CurveEnvelopeState::CurveEnvelopeState(ParameterControllerState* owner, CurveEnvelope* envelope,
                                       bool manualReleaseMode, int32_t sampleRate, bool trackPreviewTime)
    : EnvelopeState(owner, envelope, manualReleaseMode, sampleRate, trackPreviewTime)
{
}

CurveEnvelope* CurveEnvelopeState::GetCurveEnvelope() const
{
    return static_cast<CurveEnvelope*>(envelope);
}

// Touches neither time nor state, so an edit during playback goes on from the same position. For
// example, smooth 0.01 at sample rate 48000 gives k = 2.718 / 15, about 0.18; smooth 0.001 would
// give 1.81 and is capped at 1.
void CurveEnvelopeState::ReloadParamsFromEnvelope()
{
    const CurveEnvelope* curve = GetCurveEnvelope();
    const float smooth = curve->Smooth();
    // A smoothing time shorter than one update would make the filter
    // overshoot and diverge; at most it follows the input exactly.
    k = smooth == 0.0f ? 1.0f : std::min(1.0f, 2.7182817f / (smooth * float(sampleRate) * 0.03125f));
    releaseStartTime = curve->HasReleasePoint() ? curve->Release() : 1.0f;
    loopStartTime = curve->HasLoopPoint() ? curve->Loop() : 0.0f;
}

float CurveEnvelopeState::FirstVertexValue() const
{
    const auto& vertices = GetCurveEnvelope()->GetCurve().Vertices();
    return vertices.empty() ? 0.0f : vertices.front().y;
}

void CurveEnvelopeState::Start()
{
    // A delay is stored as negative time: 0.5 starts at -0.5 and counts up to 0.
    time = -GetCurveEnvelope()->DelayTime();
    state = time < 0.0f ? State::Delay : State::Attack;
    value = FirstVertexValue();
    prevValue = 0.0f;
    releaseScale = 1.0f;
    ReloadParamsFromEnvelope();
}

void CurveEnvelopeState::AdvanceTime(const UpdateContext& context, float seconds, float envelopeSeconds)
{
    const CurveEnvelope* curve = GetCurveEnvelope();
    const int32_t units = curve->Units();
    if (curve->Mode() == EnvelopeMode::Sync) {
        double position;
        if (units == EnvelopeUnits::QuarterNote)
            position = context.PlayerTick / BasePlayer::TicksPerQuarterNote / QuarterNotes(curve->TempoDuration());
        else if (units == EnvelopeUnits::Seconds)
            position = context.Time / curve->TimeDuration();
        else
            return;
        // Synchronised time is recomputed from the song, not accumulated, so it follows jumps;
        // position 2.75 gives 0.75. Being non-negative, it also ends a delay at the first update.
        time = float(position - std::floor(position));
        return;
    }
    if (state == State::Delay) {
        time += seconds;
        return;
    }
    // At 120 bpm, 0.1 envelope seconds are 0.2 quarter notes, which moves time by 0.05 on a curve
    // four quarter notes long.
    if (units == EnvelopeUnits::QuarterNote)
        time += envelopeSeconds * (float(context.Bpm) / 60.0f) / QuarterNotes(curve->TempoDuration());
    else if (units == EnvelopeUnits::Seconds)
        time += envelopeSeconds / curve->TimeDuration();
    else
        time += envelopeSeconds;
}

void CurveEnvelopeState::UpdateAttack()
{
    // With loop point 0.25 and release point 0.75, time 0.8 folds to 0.25 + 0.05 = 0.3. Without a
    // loop, time holds at the release point and the state stays Attack until a release.
    if (time >= releaseStartTime) {
        const float loopLength = releaseStartTime - loopStartTime;
        // A loop of no length (loop point on the release point, or a loop
        // at the very end) holds there rather than folding by zero.
        if (GetCurveEnvelope()->HasLoopPoint() && loopLength > 0.0f)
            time = loopStartTime + std::fmod(time - releaseStartTime, loopLength);
        else
            time = releaseStartTime;
    }
    value = GetCurveEnvelope()->GetCurve().GetValueAtTime(time);
}

bool CurveEnvelopeState::InFallingLastSegment() const
{
    const auto& curve = GetCurveEnvelope()->GetCurve();
    const auto& vertices = curve.Vertices();
    if (vertices.size() < 2)
        return false;
    // Segments are numbered by their first vertex: with four vertices the last is segment 2. A
    // flat last segment counts as falling.
    const int32_t last = int32_t(vertices.size()) - 2;
    return curve.GetSegmentAtTime(time) == last && vertices[size_t(last)].y >= vertices[size_t(last) + 1].y;
}

void CurveEnvelopeState::UpdateRelease()
{
    const CurveEnvelope* curve = GetCurveEnvelope();
    const float v = curve->GetCurve().GetValueAtTime(std::min(1.0f, time)) * releaseScale;
    const float lo = curve->MinValue();
    // std::clamp needs an upper bound that is not below the lower one.
    const float hi = std::max(lo, curve->MaxValue());
    value = std::clamp(v, lo, hi);
    if (time >= 1.0f) {
        state = State::Off;
        // Stopping early needs the falling last segment, since a quiet dip earlier in the curve
        // may rise again.
        if (forceZeroVolumeAtEnd)
            value = 0.0f;
    } else if (volumeStyle && value < Silence && InFallingLastSegment()) {
        state = State::Off;
    }
}

void CurveEnvelopeState::Update(const UpdateContext& context)
{
    if (state == State::Off)
        return;
    const float seconds = float(context.Delta);
    AdvanceTime(context, seconds, seconds * speedRate);
    switch (state) {
    case State::Delay:
        if (time < 0.0f) {
            value = FirstVertexValue();
            break;
        }
        state = State::Attack;
        UpdateAttack();
        break;
    case State::Attack: UpdateAttack(); break;
    case State::Release: UpdateRelease(); break;
    case State::Shutdown: {
        const float u = std::min(1.0f, (time - shutdownStartTime) / ShutdownTime);
        value = shutdownLevel * (1.0f - u);
        break;
    }
    default: break;
    }
    // The filter feeds on its own output: with k = 0.25, a jump from 0 to 1 gives 0.25, then about
    // 0.44.
    value = prevValue * (1.0f - k) + k * value;
    prevValue = value;
}

void CurveEnvelopeState::Release()
{
    const CurveEnvelope* curve = GetCurveEnvelope();
    if (!curve->HasReleasePoint()) {
        if (forceZeroVolumeAtEnd) {
            state = State::Off;
            value = 0.0f;
        }
        return;
    }
    time = curve->Release();
    if (time >= 0.9999f && forceZeroVolumeAtEnd) {
        state = State::Off;
        value = 0.0f;
        return;
    }
    state = State::Release;
    // Scales the release to begin at the current level: value 0.4 where the curve has 0.8 gives
    // 0.5. A near-zero curve value is skipped to avoid a huge factor.
    if (curve->ScaleRelease()) {
        const float c = curve->GetCurve().GetValueAtTime(curve->Release());
        if (std::fabs(c) > Silence)
            releaseScale = value / c;
    }
}

void CurveEnvelopeState::QuickRelease(bool quick)
{
    QuickReleaseTo(state, quick, GetCurveEnvelope()->IsVolumeStyle());
}

bool CurveEnvelopeState::CheckForUserModifications(const AdvanceContext* context)
{
    // Must precede the base call, which records the new version and would hide the edit. An Off
    // envelope can wait, as Start reloads.
    if (envelope && version != envelope->PlayerVersion() && state != State::Off)
        ReloadParamsFromEnvelope();
    return EnvelopeState::CheckForUserModifications(context);
}

} // namespace ostra
