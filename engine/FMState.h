#pragma once
// Plays a software FM voice of two, three or four operators. The native
// generator addresses one operator at a time, so the state selects an
// operator before sending its values, and only when it differs from the one
// selected last. Besides the ordinary parameters it sends each operator's
// routing from the current algorithm, its waveform (a built-in shape or a
// packed custom curve) and, every update, its gain as level times envelope.
#include <cstdint>
#include <vector>

#include "engine/GeneratorState.h"

namespace ostra {

class IFMGenerator;

class FMState : public GeneratorState {
public:
    // Floats in the buffer a custom curve is handed over in.
    static constexpr int32_t MaxNativeCurveSize = 2048;
    // The native index of a custom curve's waveform.
    static constexpr int32_t CustomCurvePresetIndex = 6;

    FMState(VoiceState* voiceState, Generator* generator);

    void UpdateUncontrolledNativeParameters() override;
    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;
    void CheckForUserModifications(const AdvanceContext* context) override;
    void Update(const UpdateContext& context) override;
    bool IsDonePlaying() const override;

    void CondtionalUpdateOperatorIndex(int32_t op);
    void ConditionalUpdateNativeCurve(int32_t op);

    int32_t LastOpIndex() const { return lastOpIndex; }
    int32_t NumOperators() const { return numOperators; }
    // The native waveform index of a curve preset; custom shapes give 6.
    static int32_t NativeCurvePresetIndex(int32_t preset);

private:
    // The operator's output mask in the generator's current algorithm.
    int32_t OperatorOutputMask(int32_t op) const;
    // Grows the per-operator arrays when the first values have not been
    // sent yet, so that no operator index runs past them.
    void EnsureOperatorArrays();

    int32_t lastOpIndex = -1;
    int32_t numOperators = 2;
    // The generator seen through its algorithm side, looked up once: the
    // output masks are read on every done-playing check.
    const IFMGenerator* fmGenerator = nullptr;
    std::vector<float> opLevels;
    std::vector<float> opEnvs;
    std::vector<int64_t> opCurveVersions;
};

} // namespace ostra
