#pragma once
// Plays a software FM voice of two, three or four operators. The native
// generator addresses one operator at a time, so the state selects an
// operator before sending its values, and only when it differs from the one
// selected last. Besides the ordinary parameters it sends each operator's
// routing from the current algorithm, its waveform (a built-in shape or a
// packed custom curve) and, every update, its gain as level times envelope.
#include <cstdint>
#include <vector>

#include "engine/states/GeneratorState.h"
#include "generators/fm/IFMGenerator.h"

namespace ostra {

class FMState final : public GeneratorState {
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

protected:
    void UpdateDrivenNativeParameters() override;

private:
    // An envelope that can end a note: a volume-style envelope of one
    // operator. Whether the operator is a carrier depends on the algorithm
    // of the moment, so the carriers are picked again when it changes.
    struct OperatorVolumeEnvelope {
        const EnvelopeState* state;
        int32_t op;
    };

    // The envelope group from its routes.
    void SendEnvelopeRoutes();
    // The generator's current algorithm; none when the table is empty.
    inline const FMAlgorithm* CurrentAlgorithm() const;
    // The operator's output mask in the generator's current algorithm.
    int32_t OperatorOutputMask(int32_t op) const;
    static int32_t OutputMaskIn(const FMAlgorithm* algorithm, int32_t op);
    // Grows the per-operator arrays when the first values have not been
    // sent yet, so that no operator index runs past them. Asked for every
    // operator value sent, hence the check inline.
    void EnsureOperatorArrays()
    {
        if (opLevels.size() != size_t(numOperators))
            ResizeOperatorArrays();
    }
    void ResizeOperatorArrays();

    int32_t lastOpIndex = -1;
    int32_t numOperators = 2;
    // The generator seen through its algorithm side, looked up once: the
    // output masks are read on every done-playing check.
    const IFMGenerator* fmGenerator = nullptr;
    // The algorithm table for the operator count, looked up once.
    const std::vector<FMAlgorithm>* algorithms = nullptr;
    // Fixed with the envelope states: which of them count for the end of
    // the note and on which operator.
    std::vector<OperatorVolumeEnvelope> operatorVolumeEnvelopes;
    // Of those, the ones on the carriers of the algorithm they were picked
    // for: the done check of every update reads them until the algorithm
    // changes.
    mutable std::vector<const EnvelopeState*> carrierVolumeEnvelopes;
    mutable const FMAlgorithm* carriersAlgorithm = nullptr;
    mutable bool carriersPicked = false;
    std::vector<float> opLevels;
    std::vector<float> opEnvs;
    std::vector<int64_t> opCurveVersions;
};

} // namespace ostra
