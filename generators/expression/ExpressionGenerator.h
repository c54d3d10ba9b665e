#pragma once
// A voice whose sound is an integer formula over a running counter t and a
// user variable x. The formula is compiled and played by the DSP library;
// the model keeps the text, the preset it came from and the values handed
// to the library with it.
#include <cstdint>
#include <string>

#include "generators/expression/ExpressionGeneratorParameters.h"
#include "generators/expression/ExpressionGeneratorPreset.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IBlipBufferGenerator.h"

namespace ostra {

class ExpressionGenerator : public Generator, public IBlipBufferGenerator {
public:
    ExpressionGenerator() = default;
    ExpressionGenerator(ostra::Instrument* instrument, int32_t id);

    static ExpressionGeneratorParameters& StaticParameters();
    ParameterSet& Parameters() const override { return StaticParameters(); }
    HashName TypeName() const override;
    int32_t NativeType() const override;
    // An invalid formula is stored, saved and sent like any other.
    void ValidateIntegrity() override {}

    const std::string& Expression() const { return expression_; }
    // The text is bounded first (ExpressionText); another text than the
    // current one marks the preset custom.
    void SetExpression(const std::string& text);
    // These store the value unchanged and mark the preset custom.
    int32_t OperatorPrecedence() const { return operatorPrecedence_; }
    void SetOperatorPrecedence(int32_t value);
    int32_t VariableX() const { return varX_; }
    void SetVariableX(int32_t value);
    int32_t PeriodBits() const { return periodBits_; }
    void SetPeriodBits(int32_t value);
    int32_t OctaveShift() const { return octaveShift_; }
    void SetOctaveShift(int32_t value);
    HashName Preset() const { return preset_; }
    float Pan() const override { return pan_; }
    // Clamps to -1..1.
    void SetPan(float value) override;
    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }

    // Custom only stores Custom; a named preset also loads its formula and
    // values, without marking anything custom.
    void SetFromPreset(HashName preset);
    void MarkCustomPreset() { preset_ = ExpressionGeneratorPreset::Custom; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;

private:
    std::string expression_ = "t";
    ostra::BlipBufferSettings blipSettings_;
    int32_t varX_ = 0;
    int32_t octaveShift_ = 0;
    int32_t periodBits_ = 32;
    int32_t operatorPrecedence_ = 0;
    float pan_ = 0.0f;
    HashName preset_ = ExpressionGeneratorPreset::Saw;
};

} // namespace ostra
