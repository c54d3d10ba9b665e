// One resonant filter (low-pass, high-pass, band-pass, notch) with a dry/wet mix.
#include <algorithm>
#include <cmath>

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

constexpr float kTypeFadeSeconds = 0.01f;

class FilterEffect final : public EffectUnit {
public:
    explicit FilterEffect(float sampleRate)
        : EffectUnit(sampleRate), mix_(1.0f),
          fadeLength_(std::max(1, static_cast<int>(kTypeFadeSeconds * sampleRate)))
    {
        Update();
    }

    bool SetParameter(uint32_t pid, float value) override
    {
        bool usable = std::isfinite(value);
        if (pid == id::PARAM_FILTER_TYPE) {
            if (usable)
                ChangeType(RoundedIndex(value, 0, 4));
        } else if (pid == id::PARAM_FILTER_FREQ) {
            if (usable)
                settings_.frequency = value;
        } else if (pid == id::PARAM_FILTER_Q) {
            if (usable)
                settings_.q = value;
        } else if (pid == id::PARAM_FILTER_MIX) {
            if (usable)
                mix_.SetTarget(Clamped(value, 0.0f, 1.0f));
            return true;
        } else {
            return false;
        }
        Update();
        return true;
    }

    void Process(float* stereo, int frames) override
    {
        if (fadeRemaining_ == 0 && mix_.IsSteady()) {
            ProcessSteady(stereo, frames);
            return;
        }
        mix_.BeginBlock(frames);
        // Local copies: the ramps stay in registers instead of being reloaded
        // after every store to the signal.
        LinearRamp mixRamp = mix_;
        // The filter states too: both sides' recursions then run side by
        // side in registers.
        Biquad filters[2] = {filters_[0], filters_[1]};
        Biquad outgoing[2] = {outgoing_[0], outgoing_[1]};
        int fadeRemaining = fadeRemaining_;
        for (int i = 0; i < frames; ++i) {
            float m = mixRamp.Next();
            float fade = fadeRemaining > 0 ? static_cast<float>(fadeRemaining--) / fadeLength_ : 0.0f;
            for (int c = 0; c < 2; ++c) {
                float dry = stereo[2 * i + c];
                float wet = filters[c].Process(dry);
                if (fade > 0.0f)
                    wet += fade * (outgoing[c].Process(dry) - wet);
                stereo[2 * i + c] = (1.0f - m) * dry + m * wet;
            }
        }
        started_ = true;
        mix_ = mixRamp;
        fadeRemaining_ = fadeRemaining;
        for (int c = 0; c < 2; ++c) {
            filters_[c] = filters[c];
            outgoing_[c] = outgoing[c];
        }
    }

private:
    // No shape fading out and the mix settled: the general loop's sums
    // without its per-sample ramp and fade tests, both sides' recursions
    // running together in one vector, stepped four frames at a time (the
    // same filter up to rounding, with a much shorter chain of dependent
    // steps).
    OC_PROCESSOR_VARIANTS void ProcessSteady(float* stereo, int frames)
    {
        const float m = mix_.Target();
        const float keep = 1.0f - m;
        StereoBiquad filters(filters_[0], filters_[1]);
        // A whole block, the usual one, runs with its length known when
        // built: its quads with no count to test and no tail.
        if (frames == kBlockFrames)
            filters.ProcessFramesMixedInFours(fours_, stereo, kBlockFrames, keep, m);
        else
            filters.ProcessFramesMixedInFours(fours_, stereo, frames, keep, m);
        filters.StoreInto(filters_[0], filters_[1]);
        mix_.PassSteadyBlock();
        started_ = true;
    }

    // A new filter shape starts from rest; the old one keeps running and is
    // faded out meanwhile, so switching shapes does not click.
    void ChangeType(int type)
    {
        if (type == settings_.type)
            return;
        settings_.type = type;
        if (!started_)
            return;
        for (int c = 0; c < 2; ++c) {
            outgoing_[c] = filters_[c];
            filters_[c].Reset();
        }
        fadeRemaining_ = fadeLength_;
    }

    void Update()
    {
        auto c = FilterCoefficients(settings_, sampleRate_);
        for (auto& f : filters_)
            f.SetCoefficients(c);
        fours_ = StereoBiquadFourFrames(c, c);
    }

    FilterSettings settings_;
    LinearRamp mix_;
    Biquad filters_[2];
    Biquad outgoing_[2];
    StereoBiquadFourFrames fours_;
    int fadeLength_;
    int fadeRemaining_ = 0;
    bool started_ = false;
};

} // namespace

std::unique_ptr<EffectUnit> CreateFilterEffect(float sampleRate)
{
    return std::make_unique<FilterEffect>(sampleRate);
}

} // namespace oc
