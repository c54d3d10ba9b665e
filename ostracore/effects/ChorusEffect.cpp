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
        if (mixRamp.IsSteady() && depthRamp.IsSteady() && feedbackRamp.IsSteady() &&
            ReadsStayBehindWrites(frames, base, sweep)) {
            ProcessSteady(stereo, frames, {sweepStart, sweepStep, base, sweep});
            return;
        }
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
    static constexpr int kLongestSteadyBlock = 64;

    struct BlockSweep {
        const float* start;
        const float* step;
        float base, sweep;
    };

    // True when no read of the block reaches a sample the block writes: the
    // shortest delay the sweep can give (with room for the interpolator's
    // newer neighbour and rounding) is longer than the block.
    bool ReadsStayBehindWrites(int frames, float base, float sweep) const
    {
        const float shortest = base - depth_.Target() * sweep * 1.01f - 3.0f;
        return frames <= kLongestSteadyBlock && shortest >= static_cast<float>(frames);
    }

    // Settled gains: the same sums as the general loop, in passes. Every
    // echo of the block is read first (the lines already hold them all),
    // then the feedback and the mix go in loops over the block.
    void ProcessSteady(float* stereo, int frames, const BlockSweep& s)
    {
        const float m = mix_.Target(), depth = depth_.Target(), fb = feedback_.Target();
        float wet[2 * kLongestSteadyBlock];
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < 2; ++c) {
                float offset = s.start[c] + s.step[c] * static_cast<float>(i + 1);
                float delay = s.base + depth * s.sweep * offset;
                wet[2 * i + c] = lines_[c].ReadFractionalAhead(delay - 1.0f, i);
            }
        }
        float feed[2][kLongestSteadyBlock];
        int32_t beyond[2] = {0, 0};
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < 2; ++c) {
                const float dry = stereo[2 * i + c];
                feed[c][i] = FlushNotingBeyond(dry + fb * wet[2 * i + c], beyond[c]);
                stereo[2 * i + c] = (1.0f - m) * dry + m * wet[2 * i + c];
            }
        }
        for (int c = 0; c < 2; ++c) {
            if (beyond[c])
                BendFlushedRun(feed[c], frames);
            lines_[c].WriteRun(feed[c], frames);
        }
        mix_.FinishSteadyBlock();
        depth_.FinishSteadyBlock();
        feedback_.FinishSteadyBlock();
    }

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
