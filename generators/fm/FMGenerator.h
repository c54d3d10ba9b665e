#pragma once
// The software FM voice: sine operators joined by one of the kind's fixed
// algorithms, each operator with its own level, pitch offsets, feedback,
// tremolo and vibrato, and an ADSR and a curve envelope per operator. The
// kinds differ only in their operator count and algorithm table.
#include <cstdint>
#include <span>

#include "generators/fm/FMGeneratorValues.h"
#include "generators/fm/FMOperatorEnvelopes.h"
#include "generators/fm/IFMGenerator.h"
#include "model/instruments/Generator.h"

namespace ostra {

class FMGenerator : public Generator, public IFMGenerator {
public:
    int32_t NativeType() const override;

    // Stored as given; the parameter's range keeps edits inside the table.
    int32_t AlgorithmIndex() const override { return values_.algorithm; }
    void SetAlgorithmIndex(int32_t index) { values_.algorithm = index; }
    // The current algorithm. An index outside the table reads as the
    // nearest algorithm of the table instead of running past its end.
    const FMAlgorithm& Algorithm() const;
    const ParameterInfo* AlgorithmParameter() const override;

    float LowPass() const { return values_.lowPass; }
    void SetLowPass(float hertz);
    float HighPass() const { return values_.highPass; }
    void SetHighPass(float hertz);
    float LfoFrequency() const { return values_.lfoFreq; }
    void SetLfoFrequency(float hertz);
    float Pan() const override { return values_.pan; }
    void SetPan(float value) override;
    int32_t ClipMode() const { return values_.clipMode; }
    void SetClipMode(int32_t mode) { values_.clipMode = mode; }

    // Operator accessors; `op` is the zero-based operator index.
    float GetOpLevel(int32_t op) const { return values_.levels.at(size_t(op)); }
    void SetOpLevel(int32_t op, float value);
    // Feedback in units of pi.
    float GetOpFeeback(int32_t op) const { return values_.feedbacks.at(size_t(op)); }
    void SetOpFeeback(int32_t op, float value);
    float GetOpTremoloAmount(int32_t op) const { return values_.tremolos.at(size_t(op)); }
    void SetOpTremoloAmount(int32_t op, float value);
    float GetOpVibratoAmount(int32_t op) const { return values_.vibratos.at(size_t(op)); }
    void SetOpVibratoAmount(int32_t op, float value);
    int32_t GetOpOctave(int32_t op) const { return values_.octaves.at(size_t(op)); }
    void SetOpOctave(int32_t op, int32_t value);
    int32_t GetOpSemitones(int32_t op) const { return values_.semis.at(size_t(op)); }
    void SetOpSemitones(int32_t op, int32_t value);
    // A fraction of a semitone, -1..1.
    float GetOpCents(int32_t op) const { return values_.cents.at(size_t(op)); }
    void SetOpCents(int32_t op, float value);

    virtual int32_t NumOperators() const = 0;
    // What a new generator of the kind sounds like; the envelopes exist.
    virtual void SetDefaultPreset() {}

    void SerializeParameterValues(ProjectBuffer& buffer) override;

protected:
    // For loading: the arrays with every level at 1.
    explicit FMGenerator(int32_t numOperators);
    FMGenerator(ostra::Instrument* instrument, int32_t id, int32_t numOperators);

    // What only a generator the user adds gets: an ADSR and a curve
    // envelope per operator, then the kind's default preset. Kinds call it
    // from their own constructor, once their parameter set is theirs.
    void CreateDefaults();
    void ShapeOperatorEnvelope(int32_t op, const fm::OperatorEnvelopeShape& shape);

private:
    FMGeneratorValues values_;
};

} // namespace ostra
