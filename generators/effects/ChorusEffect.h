#pragma once
// A modulated short delay. Unlike the other effects it clamps in its
// setters, so no value outside its ranges reaches the chorus.
#include <cstdint>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectParameters.h"

namespace ostra {

class ChorusEffectParameters : public EffectParameters {
public:
    ChorusEffectParameters();

    static constexpr HashName Mix{"Mix"};
    static constexpr HashName Rate{"Rate"};
    static constexpr HashName Depth{"Depth"};
    static constexpr HashName Feedback{"Feedback"};

    static inline LocalizedString MixLabel, MixTooltip, RateLabel, RateTooltip, DepthLabel, DepthTooltip,
        FeedbackLabel, FeedbackTooltip;
    static const LocalizedTexts Texts;
};

class ChorusEffect : public Effect {
public:
    ChorusEffect() = default;
    ChorusEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static ChorusEffectParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    // Each setter clamps to its range; NaN gives the lower bound.
    float Mix() const { return mix_; }
    void SetMix(float value);
    // In hertz, 0.1 to 2.
    float Rate() const { return rate_; }
    void SetRate(float value);
    float Depth() const { return depth_; }
    void SetDepth(float value);
    // At most 0.5, where the loop stays stable.
    float Feedback() const { return feedback_; }
    void SetFeedback(float value);

private:
    float mix_ = 0.5f;
    float rate_ = 0.25f;
    float depth_ = 0.25f;
    float feedback_ = 0.0f;
};

} // namespace ostra
