#pragma once
// A list of step values played one step per given number of model updates,
// with loop and release steps. Built from a named preset over a value range;
// a manual edit marks the steps "Custom", after which a length change keeps
// them instead of rebuilding the preset.
#include <span>
#include <vector>

#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeMode.h"
#include "model/envelopes/EnvelopeType.h"

namespace ostra {

class SequenceEnvelope : public Envelope {
public:
    static constexpr int32_t MinAdvanceRate = 1;
    static constexpr int32_t MaxAdvanceRate = 250;
    static constexpr int32_t DefaultLength = 32;

    SequenceEnvelope() = default;
    // A new envelope of a parameter: a sine of 32 steps over its range.
    SequenceEnvelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description);

    HashName TypeName() const override { return EnvelopeType::Sequence; }
    bool HasLoopPoint() const override { return loop_ >= 0; }
    bool HasReleasePoint() const override { return release_ >= 0; }
    bool SupportsRateDynamics() const override { return false; }
    float Loop() const override { return static_cast<float>(loop_); }
    float Release() const override { return static_cast<float>(release_); }
    void EnforceEnvelopeStyle() override;
    bool ClampValuesToRange() override;
    void Serialize(ProjectBuffer& buffer) override;

    int32_t Preset() const { return preset_; }
    float PresetMin() const { return presetMin_; }
    float PresetMax() const { return presetMax_; }
    bool IsCustomPreset() const { return preset_ == CurveEnvelopePreset::Custom.hash; }

    int32_t Length() const { return static_cast<int32_t>(values_.size()); }
    std::vector<float>& Values() { return values_; }
    const std::vector<float>& Values() const { return values_; }
    std::span<const float> ValueSpan() const { return values_; }

    int32_t Mode() const { return mode_; }
    // Channel-style and volume-style envelopes keep the mode their style
    // gives them.
    void SetMode(int32_t mode);
    int32_t AdvanceRate() const { return rate_; }
    void SetAdvanceRate(int32_t updatesPerStep);

    void EnableLoopPoint();
    void EnableReleasePoint();
    void ClearLoopPoint() { loop_ = -1; }
    void ClearReleasePoint() { release_ = -1; }
    // Negative values remove a point. Throws std::invalid_argument for a
    // point on an envelope that has no room for it.
    void SetLoopAndRelease(int32_t loop, int32_t release);

    // A preset length rebuilds the preset; custom steps are kept, padded
    // with the parameter's default value or cut from the end.
    void SetLength(int32_t count);
    // Throws std::invalid_argument when the parameter's minimum exceeds its
    // maximum or the count is negative. "Custom" keeps the steps.
    void SetFromPreset(int32_t preset, int32_t count, float min, float max, bool validate = true);
    void MarkCustomPreset() { preset_ = CurveEnvelopePreset::Custom.hash; }

private:
    float DefaultStepValue() const;

    int32_t loop_ = -1;
    int32_t release_ = -1;
    int32_t mode_ = EnvelopeMode::Trigger;
    int32_t preset_ = 0;
    float presetMin_ = 0.0f;
    float presetMax_ = 1.0f;
    int32_t rate_ = 1;
    std::vector<float> values_;
};

} // namespace ostra
