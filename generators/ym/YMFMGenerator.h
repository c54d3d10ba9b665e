#pragma once
// One voice of a Yamaha FM chip, kept at the level of the chip's registers.
// The kinds supply their operator count, algorithm table, register ranges
// and default patch; this base holds the fields and their stored form.
#include <cstdint>
#include <span>
#include <vector>

#include "generators/fm/IFMGenerator.h"
#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IBlipBufferGenerator.h"

namespace ostra {

// The values a register accepts; an empty range (max < min) marks a
// register the kind does not have.
struct YMRegisterRange {
    int32_t min = 0;
    int32_t max = -1;

    constexpr bool Exists() const { return max >= min; }
    constexpr int32_t Clamp(int32_t value) const { return value < min ? min : (value > max ? max : value); }
};

// The ranges of every register of a kind, used by the setters and to bring
// values of damaged files back into range when they are loaded. The flag
// registers are {0, 1} on a kind that has them.
struct YMRegisterRanges {
    YMRegisterRange algorithm, feedback, pan, lfo, tremoloScale, vibratoScale, patch;
    YMRegisterRange attackRate, decayRate, sustainRate, sustainLevel, releaseRate, level, freqRatio, detune,
        keyScaleRate, keyScaleLevel, ssgEnvelope, waveform;
    YMRegisterRange tremolo, vibrato, rectified;

    // The registers the OPL family shares: feedback and the operator
    // envelope, level, multiplier, key scaling, four waveforms and the
    // tremolo and vibrato flags.
    static constexpr YMRegisterRanges Opl()
    {
        YMRegisterRanges r;
        r.feedback = {0, 7};
        r.attackRate = {0, 15};
        r.decayRate = {0, 15};
        r.sustainRate = {0, 1};
        r.sustainLevel = {0, 15};
        r.releaseRate = {0, 15};
        r.level = {0, 63};
        r.freqRatio = {0, 15};
        r.keyScaleRate = {0, 1};
        r.keyScaleLevel = {0, 3};
        r.waveform = {0, 3};
        r.tremolo = {0, 1};
        r.vibrato = {0, 1};
        return r;
    }
};

class YMFMGenerator : public Generator, public IFMGenerator, public IBlipBufferGenerator {
public:
    virtual int32_t MaxNumOperators() const = 0;
    std::span<const FMAlgorithm> Algorithms() const override = 0;
    // The kind's "Algorithm" entry, or null when its table has none.
    const ParameterInfo* AlgorithmParameter() const override;
    // The ranges the setters clamp to and loading enforces.
    virtual const YMRegisterRanges& RegisterRanges() const = 0;

    // Register setters: each stores the value clamped to the kind's range;
    // a register the kind lacks, or an operator index outside the arrays,
    // ignores the value. On the OPL kinds a sustain rate of 1 holds the
    // envelope at its sustain level until the note is released.
    void SetAlgorithmIndex(int32_t value) { Store(algorithm_, value, RegisterRanges().algorithm); }
    void SetFeedback(int32_t value) { EditVoice(feedback_, value, RegisterRanges().feedback); }
    void SetYMHardPan(int32_t value) { Store(pan_, value, RegisterRanges().pan); }
    void SetLfo(int32_t value) { Store(lfo_, value, RegisterRanges().lfo); }
    void SetTremoloScale(int32_t value) { Store(tremoloScale_, value, RegisterRanges().tremoloScale); }
    void SetVibratoScale(int32_t value) { Store(vibratoScale_, value, RegisterRanges().vibratoScale); }
    void SetOpAttackRate(int32_t op, int32_t value) { EditVoice(attackRates_, op, value, RegisterRanges().attackRate); }
    void SetOpDecayRate(int32_t op, int32_t value) { EditVoice(decayRates_, op, value, RegisterRanges().decayRate); }
    void SetOpSustainRate(int32_t op, int32_t value)
    {
        EditVoice(sustainRates_, op, value, RegisterRanges().sustainRate);
    }
    void SetOpSustainLevel(int32_t op, int32_t value)
    {
        EditVoice(sustainLevels_, op, value, RegisterRanges().sustainLevel);
    }
    void SetOpReleaseRate(int32_t op, int32_t value)
    {
        EditVoice(releaseRates_, op, value, RegisterRanges().releaseRate);
    }
    void SetOpLevel(int32_t op, int32_t value) { EditVoice(levels_, op, value, RegisterRanges().level); }
    void SetOpFrequencyRatio(int32_t op, int32_t value)
    {
        EditVoice(freqRatios_, op, value, RegisterRanges().freqRatio);
    }
    void SetOpDetune(int32_t op, int32_t value) { EditVoice(detunes_, op, value, RegisterRanges().detune); }
    void SetOpKeyScaleRate(int32_t op, int32_t value)
    {
        EditVoice(keyScaleRates_, op, value, RegisterRanges().keyScaleRate);
    }
    void SetOpKeyScaleLevel(int32_t op, int32_t value)
    {
        EditVoice(keyScaleLevels_, op, value, RegisterRanges().keyScaleLevel);
    }
    void SetOpSsgEnvelope(int32_t op, int32_t value) { EditVoice(ssgEnvs_, op, value, RegisterRanges().ssgEnvelope); }
    void SetOpWaveform(int32_t op, int32_t value) { StoreOp(waveforms_, op, value, RegisterRanges().waveform); }
    void SetOpTremolo(int32_t op, bool value) { EditVoice(tremolo_, op, value, RegisterRanges().tremolo); }
    void SetOpVibrato(int32_t op, bool value) { EditVoice(vibrato_, op, value, RegisterRanges().vibrato); }
    void SetOpRectified(int32_t op, bool value) { EditVoice(rectified_, op, value, RegisterRanges().rectified); }
    // Selects a built-in instrument on a kind that has them.
    virtual void SetPatch(int32_t) {}
    // Writes the kind's default operator values.
    virtual void SetDefaultPatch() {}

    // The algorithm at `algorithm`, held to the table's range.
    const FMAlgorithm& Algorithm() const;
    int32_t AlgorithmIndex() const override { return algorithm_; }
    int32_t Feedback() const { return feedback_; }
    int32_t YMHardPan() const { return pan_; }
    int32_t Lfo() const { return lfo_; }
    int32_t TremoloScale() const { return tremoloScale_; }
    int32_t VibratoScale() const { return vibratoScale_; }
    int32_t Patch() const { return patch_; }
    // The custom instrument.
    void MarkCustomPatch() { patch_ = 0; }
    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }

    int32_t GetOpAttackRate(int32_t op) const { return attackRates_[size_t(op)]; }
    int32_t GetOpDecayRate(int32_t op) const { return decayRates_[size_t(op)]; }
    int32_t GetOpSustainRate(int32_t op) const { return sustainRates_[size_t(op)]; }
    int32_t GetOpSustainLevel(int32_t op) const { return sustainLevels_[size_t(op)]; }
    int32_t GetOpReleaseRate(int32_t op) const { return releaseRates_[size_t(op)]; }
    int32_t GetOpLevel(int32_t op) const { return levels_[size_t(op)]; }
    int32_t GetOpFrequencyRatio(int32_t op) const { return freqRatios_[size_t(op)]; }
    int32_t GetOpDetune(int32_t op) const { return detunes_[size_t(op)]; }
    int32_t GetOpKeyScaleRate(int32_t op) const { return keyScaleRates_[size_t(op)]; }
    int32_t GetOpKeyScaleLevel(int32_t op) const { return keyScaleLevels_[size_t(op)]; }
    int32_t GetOpSsgEnvelope(int32_t op) const { return ssgEnvs_[size_t(op)]; }
    int32_t GetOpWaveform(int32_t op) const { return waveforms_[size_t(op)]; }
    bool GetOpTremolo(int32_t op) const { return tremolo_[size_t(op)]; }
    bool GetOpVibrato(int32_t op) const { return vibrato_[size_t(op)]; }
    bool GetOpRectified(int32_t op) const { return rectified_[size_t(op)]; }

    // A file whose operator arrays do not hold one element per operator
    // fails as corrupted; loaded register values are held to the kind's
    // ranges, since displays and the chip index tables with them.
    void SerializeParameterValues(ProjectBuffer& buffer) override;

protected:
    // The constructors set the initial values only. The most derived kind
    // calls Init at the end of each of its constructors, once its virtual
    // operations answer for it.
    YMFMGenerator();
    YMFMGenerator(ostra::Instrument* instrument, int32_t id);

    // One zeroed element per operator in every array, then the default patch.
    void Init();

    // Called after a setter of a register that a built-in instrument
    // defines (feedback and the operator values except the waveform) on a
    // kind that has that register.
    virtual void InstrumentRegisterEdited() {}

    // Store the value clamped to the range, if the kind has the register; an
    // operator index outside the arrays is ignored.
    static void Store(int32_t& field, int32_t value, const YMRegisterRange& range)
    {
        if (range.Exists())
            field = range.Clamp(value);
    }
    static void StoreOp(std::vector<int32_t>& field, int32_t op, int32_t value, const YMRegisterRange& range)
    {
        if (range.Exists() && op >= 0 && size_t(op) < field.size())
            field[size_t(op)] = range.Clamp(value);
    }
    static void StoreOp(std::vector<bool>& field, int32_t op, bool value, const YMRegisterRange& range)
    {
        if (range.Exists() && op >= 0 && size_t(op) < field.size())
            field[size_t(op)] = value;
    }

    // Scalar fields, for the kinds' setters and default patches.
    int32_t algorithm_ = 0;
    int32_t feedback_ = 0;
    int32_t pan_ = 0;
    int32_t lfo_ = -1;
    int32_t tremoloScale_ = 0;
    int32_t vibratoScale_ = 0;
    int32_t patch_ = 0;
    ostra::BlipBufferSettings blipSettings_;

    // Per-operator fields; element 0 is the first operator.
    std::vector<int32_t> attackRates_;
    std::vector<int32_t> decayRates_;
    std::vector<int32_t> sustainRates_;
    std::vector<int32_t> sustainLevels_;
    std::vector<int32_t> releaseRates_;
    std::vector<int32_t> levels_;
    std::vector<int32_t> freqRatios_;
    std::vector<int32_t> detunes_;
    std::vector<int32_t> keyScaleRates_;
    std::vector<int32_t> keyScaleLevels_;
    std::vector<int32_t> ssgEnvs_;
    std::vector<int32_t> waveforms_;
    std::vector<bool> tremolo_;
    std::vector<bool> vibrato_;
    std::vector<bool> rectified_;

private:
    void ClampLoadedRegisters();
    // Store or StoreOp, then InstrumentRegisterEdited, on a kind that has
    // the register.
    void EditVoice(int32_t& field, int32_t value, const YMRegisterRange& range);
    void EditVoice(std::vector<int32_t>& field, int32_t op, int32_t value, const YMRegisterRange& range);
    void EditVoice(std::vector<bool>& field, int32_t op, bool value, const YMRegisterRange& range);
};

} // namespace ostra
