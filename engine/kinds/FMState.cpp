/*
 * Drives a native FM generator whose operators share one set of parameter slots: an operator index
 * goes out first, and the operator values after it belong to that operator. lastOpIndex mirrors
 * the native selection, so it must change together with each index sent. Levels and envelopes are
 * collected while parameters pass through, and Update multiplies them into one gain per operator
 * after the base update. Waveforms go out again when the version of their curve envelope moves.
 * The end of a note depends on the volume envelopes of the carriers alone.
 */
#include "engine/kinds/FMState.h"

#include <algorithm>
#include <array>
#include <span>

#include "generators/fm/FMAlgorithms.h"
#include "generators/fm/FMGeneratorParameters.h"
#include "generators/fm/IFMGenerator.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/CurveEnvelopePreset.h"
#include "model/envelopes/Envelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"

namespace ostra {

namespace {

int32_t OperatorCountOf(HashName kind)
{
    if (kind == GeneratorType::FM4Op)
        return 4;
    if (kind == GeneratorType::FM3Op)
        return 3;
    // Two operators are also the answer for a kind not tested above.
    return 2;
}

} // namespace

FMState::FMState(ostra::VoiceState* voice, Generator* generator) : GeneratorState(voice, generator)
{
    numOperators = OperatorCountOf(generator->TypeName());
    // Null when the generator has no algorithm side; CurrentAlgorithm then takes entry 0.
    fmGenerator = dynamic_cast<const IFMGenerator*>(generator);
    algorithms = FMAlgorithms::GetAlgorithms(numOperators);
    // The envelope states and their parameters stay as they are for the
    // life of the state; only envelopes of an operator's parameter that
    // are volume-style can hold a note.
    const ParameterSet& set = generator->Parameters();
    for (const auto& [paramId, state] : envelopeStates) {
        const ParameterInfo* parameter = set.Find(paramId, true);
        if (!parameter || parameter->ArrayIndex() < 0 || !state->IsVolumeStyle())
            continue;
        // The pointer is borrowed from envelopeStates, so the states there must outlive this list.
        operatorVolumeEnvelopes.push_back({state.get(), parameter->ArrayIndex()});
    }
}

int32_t FMState::NativeCurvePresetIndex(int32_t preset)
{
    // The position in this list is the native index, so the order is fixed: FMSineAbs gives 2, and
    // a preset not listed gives 6.
    static constexpr std::array<HashName, 6> builtIn{
        CurveEnvelopePreset::FMSine,        CurveEnvelopePreset::FMSineClamp, CurveEnvelopePreset::FMSineAbs,
        CurveEnvelopePreset::FMSineHalfAbs, CurveEnvelopePreset::FMSine2x,    CurveEnvelopePreset::FMSineAbs2x};
    for (size_t i = 0; i < builtIn.size(); ++i)
        if (builtIn[i] == preset)
            return int32_t(i);
    return CustomCurvePresetIndex;
}

inline const FMAlgorithm* FMState::CurrentAlgorithm() const
{
    // The empty check has to come first, as the clamp needs an upper bound of at least 0. With 8
    // entries, index 11 reads entry 7 and -1 reads entry 0.
    if (!algorithms || algorithms->empty())
        return nullptr;
    // A loaded algorithm index outside the table reads as its nearest entry.
    const int32_t index =
        std::clamp(fmGenerator ? fmGenerator->AlgorithmIndex() : 0, 0, int32_t(algorithms->size()) - 1);
    return &(*algorithms)[size_t(index)];
}

int32_t FMState::OutputMaskIn(const FMAlgorithm* algorithm, int32_t op)
{
    // An operator the algorithm does not list reads as mask 0, which IsDonePlaying takes for a
    // carrier.
    return algorithm && op >= 0 && size_t(op) < algorithm->size() ? (*algorithm)[size_t(op)].OutputMask : 0;
}

int32_t FMState::OperatorOutputMask(int32_t op) const
{
    return OutputMaskIn(CurrentAlgorithm(), op);
}

void FMState::ResizeOperatorArrays()
{
    opLevels.assign(size_t(numOperators), 1.0f);
    opEnvs.assign(size_t(numOperators), 1.0f);
    // Version -1 marks a curve that has not been sent yet.
    opCurveVersions.assign(size_t(numOperators), -1);
}

void FMState::UpdateUncontrolledNativeParameters()
{
    // Reset even when the sizes already fit: levels and curve versions from an earlier run must
    // not survive a full resend.
    opLevels.assign(size_t(numOperators), 1.0f);
    opEnvs.assign(size_t(numOperators), 1.0f);
    opCurveVersions.assign(size_t(numOperators), -1);
    SendGeneratorParameter(OstraCore::PARAM_FM_NUM_OPS, float(numOperators));
    for (int32_t op = 0; op < numOperators; ++op) {
        // Sent without asking lastOpIndex, so that the native selection and its mirror agree from
        // here on.
        SendGeneratorParameter(OstraCore::PARAM_FM_OP_INDEX, float(op));
        lastOpIndex = op;
        SendGeneratorParameter(OstraCore::PARAM_FM_OP_OUTPUT_MASK, float(OperatorOutputMask(op)));
        ConditionalUpdateNativeCurve(op);
    }
    GeneratorState::UpdateUncontrolledNativeParameters();
}

void FMState::CondtionalUpdateOperatorIndex(int32_t op)
{
    // Three values in a row for operator 1 cost a single index send.
    if (op == lastOpIndex)
        return;
    SendGeneratorParameter(OstraCore::PARAM_FM_OP_INDEX, float(op));
    lastOpIndex = op;
}

void FMState::UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group)
{
    const int32_t op = parameter.ArrayIndex();
    // An index outside 0 to numOperators - 1 skips the selection and the arrays, which have no
    // slot for it.
    if (op >= 0 && op < numOperators) {
        EnsureOperatorArrays();
        // The selection must precede the base call below, which sends the value itself.
        CondtionalUpdateOperatorIndex(op);
        const size_t index = size_t(op);
        if (parameter.Id() == FMGeneratorParameters::Level[index])
            opLevels[index] = GetParameterValue(parameter, group);
        else if (parameter.Id() == FMGeneratorParameters::EnvelopeOP[index])
            opEnvs[index] = GetParameterValue(parameter, group);
    }
    GeneratorState::UpdateNativeParameter(parameter, group);
}

void FMState::UpdateDrivenNativeParameters()
{
    if (HasEnvelopeGroup())
        SendEnvelopeRoutes();
    UpdateHighFrequencyAndAutomationGroups();
}

void FMState::SendEnvelopeRoutes()
{
    // As UpdateNativeParameter above, parameter by parameter; the arrays
    // are made ready once, as nothing in between changes them.
    // A route's value is read only where it goes somewhere: most routes of
    // an operator neither hold its level or envelope nor send anything.
    EnsureOperatorArrays();
    for (const EnvelopeRoute& route : EnvelopeRoutes()) {
        const int32_t op = route.arrayIndex;
        // One unsigned comparison: a negative index lies above any count.
        if (uint32_t(op) < uint32_t(numOperators)) {
            CondtionalUpdateOperatorIndex(op);
            const size_t index = size_t(op);
            if (route.id == FMGeneratorParameters::Level[index])
                opLevels[index] = route.Value();
            else if (route.id == FMGeneratorParameters::EnvelopeOP[index])
                opEnvs[index] = route.Value();
        }
        // Outside the range check on purpose: routes that belong to no operator still have to be
        // sent.
        if (route.Sends())
            SendEnvelopeRoute(route, route.Value());
    }
}

void FMState::ConditionalUpdateNativeCurve(int32_t op)
{
    if (op < 0 || op >= numOperators)
        return;
    EnsureOperatorArrays();
    const auto* envelope =
        dynamic_cast<const CurveEnvelope*>(GetGenerator()->FindParamEnvelope(FMGeneratorParameters::Curve[size_t(op)]));
    // Selected before the version test, so even an unchanged curve can move the selection;
    // lastOpIndex moves with it.
    CondtionalUpdateOperatorIndex(op);
    if (!envelope || envelope->PlayerVersion() == opCurveVersions[size_t(op)])
        return;
    int32_t preset = NativeCurvePresetIndex(envelope->Preset());
    if (preset == CustomCurvePresetIndex) {
        if (envelope->GetCurve().Vertices().empty()) {
            // Nothing to pack: the operator falls back to the plain sine
            // rather than keep a shape the envelope no longer has.
            preset = 0;
        } else {
            // This storage ends with the block, so its address is good only during the call below.
            std::array<float, MaxNativeCurveSize> buffer{};
            envelope->GetCurve().BuildNativeCurve(buffer);
            if (nativeGenerator)
                OstraCore::SetGeneratorParameterPointer(nativeGenerator, OstraCore::PARAM_FM_OP_CUSTOM_CURVE,
                                                        buffer.data());
        }
    }
    SendGeneratorParameter(OstraCore::PARAM_FM_OP_CURVE_PRESET, float(preset));
    opCurveVersions[size_t(op)] = envelope->PlayerVersion();
}

void FMState::CheckForUserModifications(const AdvanceContext* context)
{
    GeneratorState::CheckForUserModifications(context);
    for (int32_t op = 0; op < numOperators; ++op)
        ConditionalUpdateNativeCurve(op);
}

void FMState::Update(const UpdateContext& context)
{
    GeneratorState::Update(context);
    EnsureOperatorArrays();
    for (int32_t op = 0; op < numOperators; ++op) {
        CondtionalUpdateOperatorIndex(op);
        // Level 0.5 with envelope 0.8 sends a gain of 0.4. A value that has not arrived yet counts
        // as 1.
        SendGeneratorParameter(OstraCore::PARAM_FM_OP_GAIN, opEnvs[size_t(op)] * opLevels[size_t(op)]);
    }
}

bool FMState::IsDonePlaying() const
{
    // With no volume envelope on an operator, nothing can hold the note.
    if (operatorVolumeEnvelopes.empty())
        return true;
    const FMAlgorithm* algorithm = CurrentAlgorithm();
    // The flag is needed beside the pointer comparison: the first algorithm may be null and would
    // then equal carriersAlgorithm before a list was ever picked.
    if (!carriersPicked || algorithm != carriersAlgorithm) {
        // Modulators fall silent with their carriers; only carriers count.
        carrierVolumeEnvelopes.clear();
        // With masks 0, 1, 1 only the envelopes of operator 0 are kept. Without an algorithm each
        // mask reads 0, so the envelopes of all operators count.
        for (const OperatorVolumeEnvelope& entry : operatorVolumeEnvelopes)
            if (OutputMaskIn(algorithm, entry.op) == 0)
                carrierVolumeEnvelopes.push_back(entry.state);
        carriersAlgorithm = algorithm;
        carriersPicked = true;
    }
    for (const EnvelopeState* state : carrierVolumeEnvelopes)
        if (!state->IsDone())
            return false;
    return true;
}

} // namespace ostra
