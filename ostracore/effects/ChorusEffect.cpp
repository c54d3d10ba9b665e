// Chorus: each side reads its input back through a delay of 15 ms swept by
// ±depth × 10 ms, the two sweeps a quarter period apart for width.
#include <cmath>

#include "dsp/DelayLine.h"
#include "dsp/FeedbackSafety.h"
#include "dsp/LinearRamp.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"

namespace oc {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kBaseDelaySeconds = 0.015f;
constexpr float kSweepSeconds = 0.010f;

class ChorusEffect final : public EffectUnit {
public:
    explicit ChorusEffect(float sampleRate)
        : EffectUnit(sampleRate),
          lines_{DelayLine(LongestDelay(sampleRate)), DelayLine(LongestDelay(sampleRate))},
          mix_(0.5f), depth_(0.25f), feedback_(0.0f)
    {
    }

    bool SetParameter(uint32_t pid, float value) override
    {
        bool usable = std::isfinite(value);
        switch (pid) {
        case id::PARAM_CHO_MIX:
            if (usable)
                mix_.SetTarget(Clamped(value, 0.0f, 1.0f));
            return true;
        case id::PARAM_CHO_RATE:
            if (usable)
                rate_ = Clamped(value, 0.1f, 2.0f);
            return true;
        case id::PARAM_CHO_DEPTH:
            if (usable)
                depth_.SetTarget(Clamped(value, 0.0f, 1.0f));
            return true;
        case id::PARAM_CHO_FEEDBACK:
            if (usable)
                feedback_.SetTarget(Clamped(value, 0.0f, 0.5f));
            return true;
        default: return false;
        }
    }

    void Process(float* stereo, int frames) override
    {
        mix_.BeginBlock(frames);
        depth_.BeginBlock(frames);
        feedback_.BeginBlock(frames);
        // Local copies: the ramps stay in registers instead of being reloaded
        // after every store to the signal.
        LinearRamp mixRamp = mix_;
        LinearRamp depthRamp = depth_;
        LinearRamp feedbackRamp = feedback_;
        // The sweep is far slower than a block, so it is computed at both
        // ends of the block and followed linearly in between.
        const double nextPhase = Wrapped(phase_ + frames * static_cast<double>(rate_) / sampleRate_);
        float sweepStart[2], sweepStep[2];
        for (int c = 0; c < 2; ++c) {
            float from = Sweep(phase_, c), to = Sweep(nextPhase, c);
            sweepStart[c] = from;
            sweepStep[c] = frames > 0 ? (to - from) / static_cast<float>(frames) : 0.0f;
        }
        phase_ = nextPhase;
        const float base = kBaseDelaySeconds * sampleRate_;
        const float sweep = kSweepSeconds * sampleRate_;
        for (int i = 0; i < frames; ++i) {
            float m = mixRamp.Next(), depth = depthRamp.Next(), fb = feedbackRamp.Next();
            for (int c = 0; c < 2; ++c) {
                float offset = sweepStart[c] + sweepStep[c] * static_cast<float>(i + 1);
                float delay = base + depth * sweep * offset;
                float dry = stereo[2 * i + c];
                float wet = lines_[c].ReadFractional(delay - 1.0f);
                lines_[c].Write(LimitFeedback(dry + fb * wet));
                stereo[2 * i + c] = (1.0f - m) * dry + m * wet;
            }
        }
        mix_ = mixRamp;
        depth_ = depthRamp;
        feedback_ = feedbackRamp;
    }

private:
    static double Wrapped(double phase) { return phase - std::floor(phase); }

    // -1..1; the right side runs a quarter period behind the left.
    static float Sweep(double phase, int side)
    {
        return static_cast<float>(std::sin(kTwoPi * (phase + 0.25 * side)));
    }

    static int LongestDelay(float sampleRate)
    {
        return static_cast<int>(std::ceil((kBaseDelaySeconds + kSweepSeconds) * sampleRate)) + 2;
    }

    DelayLine lines_[2];
    LinearRamp mix_, depth_, feedback_;
    float rate_ = 0.25f;
    double phase_ = 0.0;
};

} // namespace

std::unique_ptr<EffectUnit> CreateChorusEffect(float sampleRate)
{
    return std::make_unique<ChorusEffect>(sampleRate);
}

} // namespace oc
