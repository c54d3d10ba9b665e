#pragma once
// Attack, hold, decay, sustain and release as the five vertices of a curve:
// x in seconds, y the level. Vertex 0 is (0, 0), vertices 1 and 2 have level
// 1, vertex 3 holds the sustain level and vertex 4 returns to 0.
#include "model/envelopes/AdsrEnvelopePreset.h"
#include "model/envelopes/CurveEnvelopeBase.h"
#include "model/envelopes/EnvelopeType.h"

namespace ostra {

class AdsrEnvelope : public CurveEnvelopeBase {
public:
    static constexpr int32_t AttackStartVertex = 0;
    static constexpr int32_t AttackEndVertex = 1;
    static constexpr int32_t HoldStartVertex = 1;
    static constexpr int32_t HoldEndVertex = 2;
    static constexpr int32_t DecayStartVertex = 2;
    static constexpr int32_t DecayEndVertex = 3;
    static constexpr int32_t SustainVertex = 3;
    static constexpr int32_t ReleaseStartVertex = 3;
    static constexpr int32_t ReleaseEndVertex = 4;
    static constexpr int32_t VertexCount = 5;

    AdsrEnvelope();
    // A new envelope of a parameter, with the Lead shape.
    AdsrEnvelope(ostra::ParameterController* controller, int32_t id, const ParameterInfo* description);

    HashName TypeName() const override { return EnvelopeType::Adsr; }
    int32_t Preset() const { return preset_; }
    const std::string& LocalizedPresetName() const;

    float AttackTime() const { return X(AttackEndVertex); }
    void SetAttackTime(float time) { SetStageTime(AttackEndVertex, time, AttackTime()); }
    float HoldTime() const { return X(HoldEndVertex) - X(HoldStartVertex); }
    void SetHoldTime(float time) { SetStageTime(HoldEndVertex, time, HoldTime()); }
    float DecayTime() const { return X(DecayEndVertex) - X(DecayStartVertex); }
    void SetDecayTime(float time) { SetStageTime(DecayEndVertex, time, DecayTime()); }
    float ReleaseTime() const { return X(ReleaseEndVertex) - X(ReleaseStartVertex); }
    void SetReleaseTime(float time) { SetStageTime(ReleaseEndVertex, time, ReleaseTime()); }
    float SustainGain() const { return curve_.Vertices().at(SustainVertex).y; }
    void SetSustainGain(float gain);
    float AttackPower() const { return curve_.Powers().at(0); }
    void SetAttackPower(float power) { curve_.SetPower(0, power); }
    float DecayPower() const { return curve_.Powers().at(2); }
    void SetDecayPower(float power) { curve_.SetPower(2, power); }
    float ReleasePower() const { return curve_.Powers().at(3); }
    void SetReleasePower(float power) { curve_.SetPower(3, power); }

    PointF& GetVertexTime(int32_t index) { return curve_.Vertices().at(size_t(index)); }

    // The five named presets rebuild the shape; any other hash ("Custom"
    // included) keeps it. The preset is stored either way.
    void SetFromPreset(int32_t preset, bool validate = true);
    void CreateDefaultEnvelope() { SetFromPreset(AdsrEnvelopePreset::Lead, true); }
    void MarkCustomPreset() override { preset_ = AdsrEnvelopePreset::Custom; }

    void Serialize(ProjectBuffer& buffer) override;

private:
    float X(int32_t vertex) const { return curve_.Vertices().at(size_t(vertex)).x; }
    void SetStageTime(int32_t endVertex, float time, float current) { OffsetAllVerticesStartingAt(endVertex, time - current); }
    // Moves every vertex from `first` on by `delta`, none before the
    // vertex preceding it.
    void OffsetAllVerticesStartingAt(int32_t first, float delta);
    void OnVertexChanging(int32_t index, PointF& point);

    int32_t preset_ = AdsrEnvelopePreset::Lead;
};

} // namespace ostra
