/*
 * Derives a level from elapsed time: Start turns stage lengths into slopes and absolute stage
 * times, and Update moves the clock and the stage on and stores the level. Time alone carries it
 * from delay to decay, while release and shutdown are entered only by a call, each falling from
 * the level last stored.
 */
#include "engine/kinds/SoundFontEnvelope.h"

#include <algorithm>
#include <cmath>

namespace ostra {

namespace {

// Below this exponent (-60 dB) an exponential segment counts as finished.
constexpr float SilentExponent = -6.90776f;

} // namespace

void SoundFontEnvelope::Start(float delay, float attack, float hold, float decay, float sustain, float release)
{
    if (modulation) {
        // The modulation attack follows 1 - exp(-5.5 x / attack), which ends just short of 1. The
        // fixup adds exp(-5.5) spread over the attack, so that at x = attack the level meets the
        // hold at 1.
        attackSlope = -5.5f / attack;
        attackFixup = std::exp(-5.5f) / attack;
        decaySlope = 1.0f / decay;
        releaseSlope = 1.0f / release;
    } else {
        attackSlope = 1.0f / attack;
        attackFixup = 0.0f;
        // The exponent would reach -10 after the full decay, but SilentExponent ends the fall
        // earlier: a 1 s decay is at its sustain level after about 0.69 s.
        decaySlope = -10.0f / decay;
        releaseSlope = -10.0f / release;
    }
    attackStartTime = delay;
    holdStartTime = delay + attack;
    decayStartTime = delay + attack + hold;
    releaseStartTime = shutdownStartTime = 0.0f;
    sustainLevel = std::clamp(sustain, 0.0f, 1.0f);
    releaseLevel = 0.0f;
    state = State::Delay;
    time = 0.0f;
    Update(0.0f);
}

float SoundFontEnvelope::StageStartTime() const
{
    switch (state) {
    case State::Delay: return 0.0f;
    case State::Attack: return attackStartTime;
    case State::Hold: return holdStartTime;
    case State::Decay: return decayStartTime;
    case State::Release: return releaseStartTime;
    case State::Shutdown: return shutdownStartTime;
    }
    return 0.0f;
}

void SoundFontEnvelope::Update(float seconds)
{
    time += seconds;
    // Several stages may end within one step.
    if (state == State::Delay && attackStartTime <= time)
        state = State::Attack;
    if (state == State::Attack && holdStartTime <= time)
        state = State::Hold;
    if (state == State::Hold && decayStartTime <= time)
        state = State::Decay;
    // Measured from the scheduled start, not from the step that noticed it, so overshoot carries
    // over: with the attack ending at 0.010, no hold and a step to 0.015, the decay is already
    // 0.005 in.
    const float x = time - StageStartTime();
    value = modulation ? ModulationValue(x) : VolumeValue(x);
}

float SoundFontEnvelope::VolumeValue(float x) const
{
    switch (state) {
    case State::Delay: return 0.0f;
    case State::Attack: return attackSlope * x;
    case State::Hold: return 1.0f;
    case State::Decay: {
        const float exponent = decaySlope * x;
        const float fall = exponent < SilentExponent ? 0.0f : std::exp(exponent);
        return sustainLevel + (1.0f - sustainLevel) * fall;
    }
    case State::Release: {
        const float exponent = releaseSlope * x;
        return exponent < SilentExponent ? 0.0f : releaseLevel * std::exp(exponent);
    }
    case State::Shutdown: return shutdownLevel * (1.0f - std::min(x / ShutdownTime, 1.0f));
    }
    return 0.0f;
}

float SoundFontEnvelope::ModulationValue(float x) const
{
    switch (state) {
    case State::Delay: return 0.0f;
    case State::Attack: return x * attackFixup + 1.0f - std::exp(attackSlope * x);
    case State::Hold: return 1.0f;
    // The slope is that of a fall from 1 to 0, so a 1 s decay with sustain 0.4 is over after 0.6
    // s.
    case State::Decay: return std::max(1.0f - x * decaySlope, sustainLevel);
    case State::Release: return std::max(releaseLevel * (1.0f - x * releaseSlope), 0.0f);
    case State::Shutdown: return shutdownLevel * (1.0f - std::min(x / ShutdownTime, 1.0f));
    }
    return 0.0f;
}

void SoundFontEnvelope::Release()
{
    state = State::Release;
    releaseStartTime = time;
    releaseLevel = value;
}

void SoundFontEnvelope::Shutdown()
{
    state = State::Shutdown;
    shutdownStartTime = time;
    shutdownLevel = value;
}

} // namespace ostra
