#pragma once
// The adders of every Yamaha FM parameter. Each kind's table is the ordered
// list of its adder calls; an entry reads its model field and writes through
// the generator's setter, so the kind's register ranges apply.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "generators/ym/YMGeneratorParameters.h"
#include "model/base/HashName.h"

namespace ostra {

class StringFormatter;

#define OSTRA_YM_OPERATOR_IDS(prefix) \
    { HashName{prefix "1"}, HashName{prefix "2"}, HashName{prefix "3"}, HashName{prefix "4"} }

class YMFMGeneratorParameters : public YMGeneratorParameters {
public:
    static constexpr int32_t MaxOperators = 4;
    using OperatorIds = std::array<HashName, MaxOperators>;

    static constexpr HashName Algorithm{"Algorithm"};
    static constexpr HashName AlgorithmControl{"AlgorithmControl"};
    static constexpr HashName Feedback{"Feedback"};
    static constexpr HashName Lfo{"Lfo"};
    static constexpr HashName TremoloScale{"TremoloScale"};
    static constexpr HashName VibratoScale{"VibratoScale"};
    static constexpr HashName Patch{"Patch"};

    // Element n - 1 is operator n's identifier.
    static constexpr OperatorIds EnvelopeControl OSTRA_YM_OPERATOR_IDS("EnvelopeControlOP");
    static constexpr OperatorIds AttackRate OSTRA_YM_OPERATOR_IDS("AttackRateOP");
    static constexpr OperatorIds DecayRate OSTRA_YM_OPERATOR_IDS("DecayRateOP");
    static constexpr OperatorIds SustainRate OSTRA_YM_OPERATOR_IDS("SustainRateOP");
    static constexpr OperatorIds SustainLevel OSTRA_YM_OPERATOR_IDS("SustainLevelOP");
    static constexpr OperatorIds ReleaseRate OSTRA_YM_OPERATOR_IDS("ReleaseRateOP");
    static constexpr OperatorIds FreqRatio OSTRA_YM_OPERATOR_IDS("FreqRatioOP");
    static constexpr OperatorIds Detune OSTRA_YM_OPERATOR_IDS("DetuneOP");
    static constexpr OperatorIds Level OSTRA_YM_OPERATOR_IDS("LevelOP");
    static constexpr OperatorIds Tremolo OSTRA_YM_OPERATOR_IDS("TremoloOP");
    static constexpr OperatorIds Vibrato OSTRA_YM_OPERATOR_IDS("VibratoOP");
    static constexpr OperatorIds SsgEnvelope OSTRA_YM_OPERATOR_IDS("SsgEnvelopeOP");
    static constexpr OperatorIds KeyScaleRate OSTRA_YM_OPERATOR_IDS("KeyScaleRateOP");
    static constexpr OperatorIds KeyScaleLevel OSTRA_YM_OPERATOR_IDS("KeyScaleLevelOP");
    static constexpr OperatorIds Rectified OSTRA_YM_OPERATOR_IDS("RectifiedOP");
    static constexpr OperatorIds Waveform OSTRA_YM_OPERATOR_IDS("WaveformOP");

    // The display of the frequency-ratio index (the OPL multiplier table).
    static constexpr std::array<float, 16> Multipliers{0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 12, 15, 15};
    static constexpr std::array<const char*, 8> FeedbackModulations{"0",     "\xCF\x80/16", "\xCF\x80/8", "\xCF\x80/4",
                                                                    "\xCF\x80/2", "\xCF\x80", "2\xCF\x80", "4\xCF\x80"};
    static constexpr std::array<const char*, 8> Opl2Waveforms{"vec:OplWave0", "vec:OplWave1", "vec:OplWave2",
                                                              "vec:OplWave3", "vec:OplWave4", "vec:OplWave5",
                                                              "vec:OplWave6", "vec:OplWave7"};

    static inline LocalizedString AlgorithmLabel, AlgorithmTooltip, LfoLabel, LfoTooltip, TremoloScaleLabel,
        TremoloScaleTooltip, VibratoScaleLabel, VibratoScaleTooltip, PatchLabel, PatchTooltip, AttackRateLabel,
        AttackRateTooltip, DecayRateLabel, DecayRateTooltip, SustainRateLabel, SustainRateTooltip, SustainedLabel,
        SustainedTooltip, SustainLevelLabel, SustainLevelTooltip, ReleaseRateLabel, ReleaseRateTooltip,
        FreqRatioLabel, FreqRatioTooltip, DetuneLabel, DetuneTooltip, LevelLabel, LevelTooltip, TremoloLabel,
        TremoloTooltip, VibratoLabel, VibratoTooltip, FeedbackLabel, FeedbackTooltip, SsgEnvelopeLabel,
        SsgEnvelopeTooltip, KeyScaleRateLabel, KeyScaleRateTooltip, KeyScaleLevelLabel, KeyScaleLevelTooltip,
        RectifiedLabel, RectifiedTooltip, WaveformLabel, WaveformTooltip, OperatorLabel;
    static const LocalizedTexts Texts;

    // `setId` is the kind's type-name hash.
    explicit YMFMGeneratorParameters(int32_t setId);
    ~YMFMGeneratorParameters() override;

    // The name of the tab of operator `op` (0-based): OperatorLabel with op + 1.
    static std::string OperatorTabName(int32_t op);

    // Display texts of the shared formatters; a value outside a formatter's
    // table shows as the plain integer.
    static std::string LevelText(int32_t value);
    static std::string MultiplierText(int32_t value);
    static std::string DetuneText(int32_t value);
    static std::string FeedbackText(int32_t value);
    static std::string TremoloDepthText(int32_t value, std::span<const float> decibels);
    static std::string VibratoDepthText(int32_t value, std::span<const float> semitones);

protected:
    // The argument `op` is the operator index 0..3, stored as the entry's
    // array index.
    void AddAlgorithmControlParameter(const std::string& tab, int32_t column);
    void AddAlgorithmParameter(const std::string& tab, int32_t column);
    void AddYMHardPanParameter(const std::string& tab, int32_t column);
    // `decibels` and `semitones` must outlive the set (static tables); the
    // depth entries are greyed out while the LFO is off unless `lfoAlwaysOn`.
    void AddTremoloScaleParameter(const std::string& tab, int32_t column, int32_t max,
                                  std::span<const float> decibels, bool lfoAlwaysOn);
    void AddVibratoScaleParameter(const std::string& tab, int32_t column, int32_t max,
                                  std::span<const float> semitones, bool lfoAlwaysOn);
    void AddOperatorEnvelopeControlParameter(const std::string& tab, int32_t column, int32_t op);
    // The default is `max`.
    void AddOperatorAttackRateParameter(const std::string& tab, int32_t column, int32_t op, int32_t max);
    void AddOperatorDecayRateParameter(const std::string& tab, int32_t column, int32_t op, int32_t max);
    void AddOperatorSustainRateParameter(const std::string& tab, int32_t column, int32_t op);
    // The sustain rate as an on/off switch (the OPL kinds).
    void AddOperatorSustainedParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorSustainLevelParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorReleaseRateParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorLevelParameter(const std::string& tab, int32_t column, int32_t op, int32_t max);
    void AddOperatorFrequencyRatioParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorDetuneParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorTremoloParameter(const std::string& tab, int32_t column, int32_t op, bool lfoAlwaysOn);
    void AddOperatorVibratoParameter(const std::string& tab, int32_t column, int32_t op, bool lfoAlwaysOn);
    void AddFeedbackParameter(const std::string& tab, int32_t column, int32_t unused = 0);
    void AddOperatorKeyScaleRateParameter(const std::string& tab, int32_t column, int32_t op);
    // The key scale rate as an on/off switch (the OPL kinds).
    void AddOperatorKeyScaleRateToggleParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorKeyScaleLevelParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorRectifiedParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorSsgEnvelopeParameter(const std::string& tab, int32_t column, int32_t op);
    void AddOperatorWaveformParameter(const std::string& tab, int32_t column, int32_t op, int32_t max);

    // Entries created by the adders, placed and with their tab and column.
    ParameterInfo& AddYMInteger(int32_t id, const std::string& tab, int32_t column, const LocalizedString& label,
                                int32_t defaultValue, int32_t min, int32_t max);
    ParameterInfo& AddYMBoolean(int32_t id, const std::string& tab, int32_t column, const LocalizedString& label,
                                bool defaultValue);
    // A formatter that lives as long as the set.
    const StringFormatter* Keep(std::unique_ptr<StringFormatter> formatter);

private:
    std::vector<std::unique_ptr<StringFormatter>> formatters_;
};

#undef OSTRA_YM_OPERATOR_IDS

} // namespace ostra
