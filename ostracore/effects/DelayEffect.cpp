// Echo with feedback. Echo k (k = 1, 2, ...) arrives k delays late at a level
// of feedback^(k-1) inside the wet path; dry and wet are mixed at equal power.
// Normal: each side echoes itself. Cross: each side's echoes come out on the
// other side. Ping-pong: the mono sum bounces left, right, left...
#include <algorithm>
#include <cmath>

#include "dsp/DelayLine.h"
#include "dsp/FeedbackSafety.h"
#include "dsp/LinearRamp.h"
#include "dsp/ProcessorVariants.h"
#include "dsp/StereoBiquad.h"
#include "effects/EffectCoefficients.h"
#include "effects/EffectKinds.h"
#include "effects/EffectParameterValue.h"
#include "system/Ids.h"
#include "system/RenderBlock.h"

namespace oc {

namespace {

enum class DelayMode { Normal = 0, Cross = 1, PingPong = 2 };

constexpr float kLongestDelaySeconds = 1.0f;
// How fast the read position follows a new delay time: a short glide instead
// of a jump, so changing the time bends the echoes rather than clicking.
constexpr float kDelayGlideSeconds = 0.05f;

class DelayEffect final : public EffectUnit {
public:
    explicit DelayEffect(float sampleRate)
        : EffectUnit(sampleRate),
          lines_{DelayLine(MaxDelaySamples(sampleRate)), DelayLine(MaxDelaySamples(sampleRate))},
          dry_(0.0f), wet_(0.0f), feedback_(0.5f)
    {
        glide_ = 1.0f - std::exp(-1.0f / (kDelayGlideSeconds * sampleRate));
        delaySamples_ = targetDelaySamples_ = DelaySamples(0.15f);
        SetMix(1.0f / 3.0f);
        UpdateFilter();
    }

    bool SetParameter(uint32_t pid, float value) override
    {
        bool usable = std::isfinite(value);
        switch (pid) {
        case id::PARAM_DEL_MODE:
            if (usable)
                mode_ = static_cast<DelayMode>(RoundedIndex(value, 0, 2));
            return true;
        case id::PARAM_DEL_MIX:
            if (usable)
                SetMix(Clamped(value, 0.0f, 1.0f));
            return true;
        case id::PARAM_DEL_DELAY:
            if (usable) {
                targetDelaySamples_ = DelaySamples(value);
                // Values sent before the first sound are taken at once.
                if (!started_)
                    delaySamples_ = targetDelaySamples_;
            }
            return true;
        case id::PARAM_DEL_FEEDBACK:
            if (usable)
                feedback_.SetTarget(Clamped(value, 0.0f, 1.0f));
            return true;
        case id::PARAM_DEL_FILTER_ON:
            if (usable) {
                bool on = value != 0.0f;
                // A filter switched back on starts from rest, not from old echoes.
                if (on && !filterOn_)
                    for (auto& f : loopFilters_)
                        f.Reset();
                filterOn_ = on;
            }
            return true;
        case id::PARAM_DEL_FILTER_FREQ:
            if (usable)
                filter_.frequency = value;
            UpdateFilter();
            return true;
        case id::PARAM_DEL_FILTER_Q:
            if (usable)
                filter_.q = value;
            UpdateFilter();
            return true;
        default: return false;
        }
    }

    void Process(float* stereo, int frames) override
    {
        if (delaySamples_ == targetDelaySamples_ && dry_.IsSteady() && wet_.IsSteady() && feedback_.IsSteady()) {
            ProcessSteady(stereo, frames);
            return;
        }
        dry_.BeginBlock(frames);
        wet_.BeginBlock(frames);
        feedback_.BeginBlock(frames);
        // Local copies: the ramps stay in registers instead of being reloaded
        // after every store to the signal.
        LinearRamp dryRamp = dry_;
        LinearRamp wetRamp = wet_;
        LinearRamp feedbackRamp = feedback_;
        started_ = true;
        for (int i = 0; i < frames; ++i) {
            Glide();
            float inL = stereo[2 * i], inR = stereo[2 * i + 1];
            float echoL = Echo(0), echoR = Echo(1);
            float fb = feedbackRamp.Next();
            float outEchoL = echoL, outEchoR = echoR;
            switch (mode_) {
            case DelayMode::Normal:
                Feed(inL + fb * echoL, inR + fb * echoR);
                break;
            case DelayMode::Cross:
                Feed(inL + fb * echoL, inR + fb * echoR);
                outEchoL = echoR;
                outEchoR = echoL;
                break;
            case DelayMode::PingPong:
                Feed(0.5f * (inL + inR) + fb * echoR, fb * echoL);
                break;
            }
            float d = dryRamp.Next(), w = wetRamp.Next();
            stereo[2 * i] = d * inL + w * outEchoL;
            stereo[2 * i + 1] = d * inR + w * outEchoR;
        }
        dry_ = dryRamp;
        wet_ = wetRamp;
        feedback_ = feedbackRamp;
    }

private:
    // Settled delay time and gains: the same sums as the general loop, but
    // in runs no longer than the delay, whose echoes are all in the lines
    // before the run starts; so each run reads its echoes and writes its
    // feedback in place, in one loop over the run.
    void ProcessSteady(float* stereo, int frames)
    {
        switch (mode_) {
        case DelayMode::Normal: ProcessSteadyIn<DelayMode::Normal>(stereo, frames); break;
        case DelayMode::Cross: ProcessSteadyIn<DelayMode::Cross>(stereo, frames); break;
        case DelayMode::PingPong: ProcessSteadyIn<DelayMode::PingPong>(stereo, frames); break;
        }
        dry_.PassSteadyBlock();
        wet_.PassSteadyBlock();
        feedback_.PassSteadyBlock();
        started_ = true;
    }

    template <DelayMode Mode>
    void ProcessSteadyIn(float* stereo, int frames)
    {
        if (filterOn_)
            ProcessSteadyRuns<Mode, true>(stereo, frames);
        else
            ProcessSteadyRuns<Mode, false>(stereo, frames);
    }

    template <DelayMode Mode, bool Filtered>
    OC_PROCESSOR_VARIANTS void ProcessSteadyRuns(float* stereo, int frames)
    {
        constexpr int kRun = 64;
        const int delay = static_cast<int>(delaySamples_);
        const SteadyGains gains{feedback_.Target(), dry_.Target(), wet_.Target()};
        // Only a filtered loop needs the filter states, held side by side.
        StereoBiquad filters(loopFilters_[0], loopFilters_[1]);
        float filteredL[kRun], filteredR[kRun];
        for (int done = 0; done < frames;) {
            // The two lines are made alike and written together, so their
            // positions, and the room before either wraps, are the same.
            const int n = std::min({delay, frames - done, kRun, lines_[0].AheadRoom(delay), lines_[0].WriteRoom()});
            const float* echoL = lines_[0].AheadSpan(delay);
            const float* echoR = lines_[1].AheadSpan(delay);
            // A whole block's prefetch, the usual one, has its addresses
            // worked out with the length known.
            if (n == kBlockFrames)
                PrefetchNextRun(delay, kBlockFrames);
            else
                PrefetchNextRun(delay, n);
            if constexpr (Filtered) {
                filters.FilterRunsScaled(echoL, echoR, filteredL, filteredR, n, loopFilterGain_);
                echoL = filteredL;
                echoR = filteredR;
            }
            float* feedL = lines_[0].WriteSpan();
            float* feedR = lines_[1].WriteSpan();
            // A run of a whole block, the usual one, goes through a loop of
            // known length: whole vectors, with no tail to test for.
            const Beyond beyond =
                n == kBlockFrames
                    ? SteadyRun<Mode>(stereo + 2 * done, echoL, echoR, feedL, feedR, kBlockFrames, gains)
                    : SteadyRun<Mode>(stereo + 2 * done, echoL, echoR, feedL, feedR, n, gains);
            if (beyond.left)
                BendFlushedRun(feedL, n);
            if (beyond.right)
                BendFlushedRun(feedR, n);
            lines_[0].Commit(n);
            lines_[1].Commit(n);
            done += n;
        }
        if constexpr (Filtered)
            filters.StoreInto(loopFilters_[0], loopFilters_[1]);
    }

    // What the run after this one of n reads and writes.
    [[gnu::always_inline]] void PrefetchNextRun(int delay, int n) const
    {
        for (const DelayLine& line : lines_) {
            line.PrefetchNextAhead(delay, n);
            line.PrefetchNextWrite(n);
        }
    }

    struct SteadyGains {
        float feedback, dry, wet;
    };

    // Which side's feedback run has values that LimitFeedback must bend.
    struct Beyond {
        int32_t left, right;
    };

    // One run of the steady loop: feeds the lines (flushed, noting a side
    // with values still to bend) and mixes the echoes into the run.
    template <DelayMode Mode>
    [[gnu::always_inline]] static Beyond SteadyRun(float* __restrict run, const float* __restrict echoL,
                                                   const float* __restrict echoR, float* __restrict feedL,
                                                   float* __restrict feedR, int n, SteadyGains g)
    {
        Beyond beyond{0, 0};
        for (int i = 0; i < n; ++i) {
            const float inL = run[2 * i], inR = run[2 * i + 1];
            if constexpr (Mode == DelayMode::PingPong) {
                feedL[i] = FlushNotingBeyond(0.5f * (inL + inR) + g.feedback * echoR[i], beyond.left);
                feedR[i] = FlushNotingBeyond(g.feedback * echoL[i], beyond.right);
            } else {
                feedL[i] = FlushNotingBeyond(inL + g.feedback * echoL[i], beyond.left);
                feedR[i] = FlushNotingBeyond(inR + g.feedback * echoR[i], beyond.right);
            }
            const float outEchoL = Mode == DelayMode::Cross ? echoR[i] : echoL[i];
            const float outEchoR = Mode == DelayMode::Cross ? echoL[i] : echoR[i];
            run[2 * i] = g.dry * inL + g.wet * outEchoL;
            run[2 * i + 1] = g.dry * inR + g.wet * outEchoR;
        }
        return beyond;
    }

    static int MaxDelaySamples(float sampleRate)
    {
        return static_cast<int>(std::ceil(kLongestDelaySeconds * sampleRate)) + 2;
    }

    // Whole samples, at least one, so that feedback always has a loop to run
    // around and a settled delay reads without interpolation.
    float DelaySamples(float seconds) const
    {
        return std::max(1.0f, std::round(Clamped(seconds, 0.0f, kLongestDelaySeconds) * sampleRate_));
    }

    void Glide()
    {
        if (delaySamples_ == targetDelaySamples_)
            return;
        delaySamples_ += glide_ * (targetDelaySamples_ - delaySamples_);
        if (std::fabs(targetDelaySamples_ - delaySamples_) < 1e-3f)
            delaySamples_ = targetDelaySamples_;
    }

    void SetMix(float mix)
    {
        dry_.SetTarget(std::sqrt(1.0f - mix));
        wet_.SetTarget(std::sqrt(mix));
    }

    void UpdateFilter()
    {
        auto c = FilterCoefficients({static_cast<int>(FilterKind::Lowpass), filter_.frequency, filter_.q}, sampleRate_);
        for (auto& f : loopFilters_)
            f.SetCoefficients(c);
        loopFilterGain_ = 1.0f / ResonancePeak(filter_.q);
    }

    // Peak gain of the resonant low-pass. The loop divides it out so that a
    // resonance never lifts the loop gain above the feedback amount: the echoes
    // take the filter's colour but cannot start to howl.
    static float ResonancePeak(float q)
    {
        q = std::isfinite(q) ? Clamped(q, 0.25f, 8.0f) : 1.0f;
        if (q <= 0.70710678f)
            return 1.0f;
        return q / std::sqrt(1.0f - 1.0f / (4.0f * q * q));
    }

    // The echo leaving the line now; with the filter on, every pass through
    // the loop is low-passed once more, so later echoes grow darker.
    float Echo(int side)
    {
        float echo = lines_[side].ReadFractional(delaySamples_ - 1.0f);
        if (filterOn_)
            echo = loopFilters_[side].Process(echo) * loopFilterGain_;
        return echo;
    }

    void Feed(float left, float right)
    {
        lines_[0].Write(LimitFeedback(left));
        lines_[1].Write(LimitFeedback(right));
    }

    DelayLine lines_[2];
    Biquad loopFilters_[2];
    FilterSettings filter_{static_cast<int>(FilterKind::Lowpass), 2000.0f, 1.0f};
    bool filterOn_ = false;
    float loopFilterGain_ = 1.0f;
    DelayMode mode_ = DelayMode::Normal;
    LinearRamp dry_, wet_, feedback_;
    float glide_;
    float delaySamples_;
    float targetDelaySamples_;
    bool started_ = false;
};

} // namespace

std::unique_ptr<EffectUnit> CreateDelayEffect(float sampleRate)
{
    return std::make_unique<DelayEffect>(sampleRate);
}

} // namespace oc
