/*
 * Builds the OPLL voice's parameter table in its constructor: general controls, a tab for each of
 * the two operators, then pitch, output and note entries, with Build closing the sequence. The
 * instrument entry reads and writes the generator through Patch and SetPatch, so choosing a list
 * item also rewrites values that the operator tabs edit.
 */
#include "generators/ym/YM2413FMGeneratorParameters.h"

#include "generators/ym/YM2413FMGeneratorBase.h"
#include "platform/localization/Localization.h"

namespace ostra {

const LocalizedTexts YM2413FMGeneratorParameters::Texts{
    "YM2413FMGeneratorParameters",
    {LocalizedArray("LocalizedInstrumentNames", LocalizedInstrumentNames.data(), LocalizedInstrumentNames.size()),
     LocalizedArray("LocalizedInstrumentNamesVrc7", LocalizedInstrumentNamesVrc7.data(),
                    LocalizedInstrumentNamesVrc7.size())}};

const ScaledVolumeFormatter YM2413FMGeneratorParameters::VolumeStepsFormatter(15);

namespace {

template <size_t N>
std::vector<std::string> NameTexts(const std::array<LocalizedString, N>& names)
{
    std::vector<std::string> items;
    items.reserve(N);
    for (const LocalizedString& name : names)
        items.push_back(name.Value());
    return items;
}

} // namespace

YM2413FMGeneratorParameters::YM2413FMGeneratorParameters(int32_t setId, bool vrc7)
    : YMFMGeneratorParameters(setId), vrc7_(vrc7)
{
    const std::string& general = GeneralTabLabel.Value();
    AddAlgorithmControlParameter(general, -1);
    AddInstrumentParameter(general, 0);
    // The step of 1/15 matches the formatter's scale of 15.
    AddVolumeParameter(GeneralTabLabel, 1, 1.0f / 15.0f, &VolumeStepsFormatter);
    for (int32_t op = 0; op < YM2413FMGeneratorBase::NumOperators; ++op)
        AddOperatorParameters(op);
    AddPitchOutputAndNoteParameters(vrc7 ? DefaultVrc7TrebleAtt : DefaultTrebleAtt, 14000.0f, 16.0f, false);
    Build();
}

void YM2413FMGeneratorParameters::AddOperatorParameters(int32_t op)
{
    // The modulator's key scale level and the carrier's total level come
    // from patch selection alone.
    const bool modulator = op == 0;
    const std::string tab = OperatorTabName(op);
    AddOperatorEnvelopeControlParameter(tab, -1, op);
    AddOperatorAttackRateParameter(tab, 0, op, 15);
    AddOperatorDecayRateParameter(tab, 0, op, 15);
    AddOperatorSustainedParameter(tab, 0, op);
    AddOperatorSustainLevelParameter(tab, 0, op);
    AddOperatorReleaseRateParameter(tab, 0, op);
    // 63 is the largest value of the six-bit level that LoadPatch takes from patch byte 2.
    if (modulator)
        AddOperatorLevelParameter(tab, 0, op, 63);
    AddOperatorFrequencyRatioParameter(tab, 0, op);
    if (modulator)
        AddFeedbackParameter(tab, 1);
    else
        AddOperatorKeyScaleLevelParameter(tab, 1, op);
    AddOperatorKeyScaleRateToggleParameter(tab, 0, op);
    AddOperatorRectifiedParameter(tab, 0, op);
    AddOperatorTremoloParameter(tab, 1, op, true);
    AddOperatorVibratoParameter(tab, 1, op, true);
}

// Registers the patch selector with default 0 and range 0..15, the same bounds RegisterRanges
// gives the patch. The sixteen VRC7 names cover that range exactly; the other list has nineteen,
// whose last three lie above it.
void YM2413FMGeneratorParameters::AddInstrumentParameter(const std::string& tab, int32_t column)
{
    auto& info = AddYMInteger(Patch, tab, column, PatchLabel, 0, 0, 15);
    info.SetLocalizedTooltip(PatchTooltip.Value());
    // Copied to a local so that the stored callback captures a plain bool and not this.
    const bool vrc7 = vrc7_;
    info.SetListItems([vrc7](IParameterProvider*) {
        return vrc7 ? NameTexts(LocalizedInstrumentNamesVrc7) : NameTexts(LocalizedInstrumentNames);
    });
    info.SetGetter(
        [](IParameterProvider* p) { return ParameterValue(static_cast<YM2413FMGeneratorBase*>(p)->Patch()); });
    // The static_cast is unchecked, so this table may only serve providers derived from
    // YM2413FMGeneratorBase.
    info.SetSetter([](IParameterProvider* p, ParameterValue v) {
        static_cast<YM2413FMGeneratorBase*>(p)->SetPatch(v.Integer());
    });
}

} // namespace ostra
