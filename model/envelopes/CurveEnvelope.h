#pragma once
// A free curve over a normalized time axis 0..1 whose length is given in
// quarter notes or seconds, with optional loop and release points and a
// smoothing amount. Built from a named preset over a value range; a manual
// edit marks the shape "Custom".
#include "model/envelopes/CurveEnvelopeBase.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/EnvelopeMode.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/EnvelopeUnits.h"
#include "model/song/QuarterNoteFractions.h"
#include "platform/Rational.h"

namespace ostra {

class CurveEnvelope : public CurveEnvelopeBase {
public:
    static constexpr int32_t MinGridX = 1;
    static constexpr int32_t MaxGridX = 64;

    CurveEnvelope();
    // A new envelope of a parameter, with the first preset of its family
    // over the parameter's range.
    CurveEnvelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description);

    HashName TypeName() const override { return EnvelopeType::CustomCurve; }
    bool HasLoopPoint() const override { return loop_ >= 0.0f; }
    bool HasReleasePoint() const override { return release_ >= 0.0f; }
    float Loop() const override { return loop_; }
    float Release() const override { return release_; }
    void EnforceEnvelopeStyle() override;
    bool ClampValuesToRange() override;
    void Serialize(ProjectBuffer& buffer) override;

    int32_t Preset() const { return preset_; }
    float PresetMin() const { return presetMin_; }
    float PresetMax() const { return presetMax_; }
    int32_t PresetFamily() const;
    bool IsCustomPreset() const { return preset_ == CurveEnvelopePreset::Custom.hash; }

    int32_t GridX() const { return gridX_; }
    void SetGridX(int32_t divisions);
    int32_t Units() const { return units_; }
    void SetUnits(int32_t units) { units_ = units; }
    bool UsesPhaseUnit() const { return units_ == EnvelopeUnits::Phase; }
    float Smooth() const { return smooth_; }
    void SetSmooth(float smooth) { smooth_ = smooth; }
    const Rational& TempoDuration() const { return durationBeat_; }
    void SetTempoDuration(const Rational& duration) { durationBeat_ = duration; }
    float TimeDuration() const { return durationTime_; }
    void SetTimeDuration(float seconds) { durationTime_ = seconds; }

    int32_t Mode() const { return mode_; }
    // Channel-style and volume-style envelopes keep the mode their style
    // gives them.
    void SetMode(int32_t mode);
    bool ScaleRelease() const { return scaleRelease_; }
    void SetScaleRelease(bool scale);

    void EnableLoopPoint();
    void EnableReleasePoint();
    void ClearLoopPoint() { loop_ = -1.0f; }
    void ClearReleasePoint();
    // Negative values remove a point; the release never comes before the loop.
    void SetLoopAndRelease(float loop, float release);

    // Throws std::invalid_argument when the parameter's minimum exceeds its
    // maximum. "Custom" and unknown hashes keep the shape.
    void SetFromPreset(int32_t preset, float min, float max, bool validate = true);
    void MarkCustomPreset() override { preset_ = CurveEnvelopePreset::Custom.hash; }

private:
    void KeepVolumeRelease();
    void AttachVertexRule();
    bool ClampPresetRange();

    float loop_ = -1.0f;
    float release_ = -1.0f;
    int32_t gridX_ = 8;
    int32_t mode_ = EnvelopeMode::Trigger;
    int32_t units_ = EnvelopeUnits::QuarterNote;
    int32_t preset_ = CurveEnvelopePreset::Custom.hash;
    float presetMin_ = 0.0f;
    float presetMax_ = 1.0f;
    float smooth_ = 0.0f;
    bool scaleRelease_ = false;
    Rational durationBeat_ = QuarterNoteFractions::Values[QuarterNoteFractions::OneBeatIndex];
    float durationTime_ = 0.5f;
};

} // namespace ostra
