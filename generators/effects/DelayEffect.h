/*
 * Stores one delay's settings and declares the shared parameters that edit them. The parameter
 * class builds on ResonantFilterParameters, which supplies the filter sliders, and the effect
 * offers the accessors that the sliders are bound to. Settings live in the effect object, while
 * the set from StaticParameters holds none of them.
 */
#pragma once
// An echo with feedback and an optional filter in its loop.
#include <cstdint>

#include "generators/effects/DelayMode.h"
#include "generators/effects/ResonantFilterParameters.h"
#include "model/instruments/Effect.h"

namespace ostra {

// The filter's texts are declared here, but there are no ids for its frequency and Q, because the
// base class adds those two sliders.
class DelayEffectParameters : public ResonantFilterParameters {
public:
    DelayEffectParameters();

    static constexpr HashName DelayControl{"DelayControl"};
    static constexpr HashName Mode{"Mode"};
    static constexpr HashName Mix{"Mix"};
    static constexpr HashName Delay{"Delay"};
    static constexpr HashName Feedback{"Feedback"};
    static constexpr HashName Filter{"Filter"};

    static inline LocalizedString ModeLabel, ModeTooltip, MixLabel, MixTooltip, DelayLabel, DelayTooltip,
        FeedbackLabel, FeedbackTooltip, FilterLabel, FilterTooltip, FilterFreqLabel, FilterFreqTooltip, FilterQLabel,
        FilterQTooltip;
    static const LocalizedTexts Texts;
};

class DelayEffect : public Effect {
public:
    DelayEffect() = default;
    DelayEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    static DelayEffectParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    void SerializeParameterValues(ProjectBuffer& buffer) override;

    // A DelayMode value.
    int32_t Mode() const { return mode_; }
    // Not checked: callers must pass 0 to 2, since the value also serves as an index into the mode
    // names.
    void SetMode(int32_t value) { mode_ = value; }
    bool Filter() const { return filter_; }
    // Changes only the switch. The frequency and Q are kept while the filter is off and apply
    // again when it is turned back on.
    void SetFilter(bool value) { filter_ = value; }
    float FilterFrequency() const { return filterFreq_; }
    void SetFilterFrequency(float value) { filterFreq_ = value; }
    float FilterQ() const { return filterQ_; }
    void SetFilterQ(float value) { filterQ_ = value; }
    float Mix() const { return mix_; }
    void SetMix(float value) { mix_ = value; }
    // In seconds.
    float Delay() const { return delay_; }
    void SetDelay(float value) { delay_ = value; }
    float Feedback() const { return feedback_; }
    void SetFeedback(float value) { feedback_ = value; }

private:
    // Mode, switch, mix, delay and feedback start at the defaults given in DelayEffectParameters;
    // keep the two in step.
    int32_t mode_ = DelayMode::Normal;
    bool filter_ = false;
    float filterFreq_ = 2000.0f;
    float filterQ_ = 1.0f;
    float mix_ = 1.0f / 3.0f;
    float delay_ = 0.15f;
    float feedback_ = 0.5f;
};

} // namespace ostra
