/*
 * Declares the names, texts and build steps behind an FM voice's parameter set. Values that belong
 * to the whole voice have a single name, while values repeated per operator have an array of
 * names, one array for each property. Code that handles one operator picks the array for the
 * property and indexes it with the operator's zero-based number, so LevelOP3 is Level[2]. The
 * operator count comes in through the constructor, which lets one class serve the two-, three- and
 * four-operator kinds.
 */
#pragma once
// The parameter table of the software FM kinds: the voice's own values,
// then eight parameters per operator, built once per operator count.
#include <array>
#include <cstdint>

#include "model/instruments/GeneratorParameters.h"

namespace ostra {

class FMGeneratorParameters : public GeneratorParameters {
public:
    // Length of each name array below. Raising it also means adding a name to every array, because
    // std::array accepts a shorter initializer list and would not report the missing entries by
    // itself.
    static constexpr int32_t MaxOperators = 4;
    using OperatorIds = std::array<HashName, MaxOperators>;

    // The count must stay within MaxOperators: a fifth operator would need entry 4 of the name
    // arrays, whose last index is 3.
    FMGeneratorParameters(int32_t setId, int32_t numOperators);

    // Static, so sets built for different operator counts share one copy of each text.
    static inline LocalizedString AlgorithmLabel, AlgorithmTooltip, LowPassLabel, LowPassTooltip, HighPassLabel,
        HighPassTooltip, LfoFrequencyLabel, LfoFrequencyTooltip, ClipModeLabel, ClipModeTooltip, CurveLabel,
        CurveTooltip, OperatorLabel, EnvelopeOPLabel, EnvelopeOPTooltip, OctaveLabel, OctaveTooltip, SemitoneLabel,
        SemitoneTooltip, CentLabel, CentTooltip, FeedbackLabel, FeedbackTooltip, LevelLabel, LevelTooltip,
        TremoloLabel, TremoloTooltip, VibratoLabel, VibratoTooltip;
    static const LocalizedTexts Texts;

    static constexpr HashName Algorithm{"Algorithm"};
    static constexpr HashName LowPass{"LowPass"};
    static constexpr HashName HighPass{"HighPass"};
    static constexpr HashName LfoFrequency{"LfoFrequency"};
    static constexpr HashName AlgorithmControl{"AlgorithmControl"};
    static constexpr HashName ClipMode{"ClipMode"};
    // Entry i names the parameter of operator i + 1.
    static constexpr OperatorIds Curve{HashName("CurveOP1"), HashName("CurveOP2"), HashName("CurveOP3"),
                                       HashName("CurveOP4")};
    static constexpr OperatorIds Level{HashName("LevelOP1"), HashName("LevelOP2"), HashName("LevelOP3"),
                                       HashName("LevelOP4")};
    static constexpr OperatorIds Vibrato{HashName("VibratoOP1"), HashName("VibratoOP2"), HashName("VibratoOP3"),
                                         HashName("VibratoOP4")};
    static constexpr OperatorIds Tremolo{HashName("TremoloOP1"), HashName("TremoloOP2"), HashName("TremoloOP3"),
                                         HashName("TremoloOP4")};
    // The OP suffix keeps this array apart from the single Envelope name in GeneratorParameters,
    // which an array called Envelope would hide.
    static constexpr OperatorIds EnvelopeOP{HashName("EnvelopeOP1"), HashName("EnvelopeOP2"),
                                            HashName("EnvelopeOP3"), HashName("EnvelopeOP4")};
    static constexpr OperatorIds Octave{HashName("OctaveOP1"), HashName("OctaveOP2"), HashName("OctaveOP3"),
                                        HashName("OctaveOP4")};
    static constexpr OperatorIds Semitone{HashName("SemitoneOP1"), HashName("SemitoneOP2"),
                                          HashName("SemitoneOP3"), HashName("SemitoneOP4")};
    static constexpr OperatorIds Cent{HashName("CentOP1"), HashName("CentOP2"), HashName("CentOP3"),
                                      HashName("CentOP4")};
    static constexpr OperatorIds Feedback{HashName("FeedbackOP1"), HashName("FeedbackOP2"),
                                          HashName("FeedbackOP3"), HashName("FeedbackOP4")};

private:
    void AddVoiceParameters();
    void AddOperatorParameters(int32_t op);
    void AddFilterParameters();

    int32_t numOperators_;
};

} // namespace ostra
