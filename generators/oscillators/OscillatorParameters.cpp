/*
 * Provides the building blocks from which the oscillator kinds assemble their parameter sets. A
 * kind's constructor adds the leading rows, then its own, then the trailing ones, and finally
 * calls Build. Band-limited kinds take the whole trailing group, while the sine picks pitch, blend
 * and per-note rows separately.
 */
#include "generators/oscillators/OscillatorParameters.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/BlipBufferSettings.h"
#include "generators/oscillators/OscillatorBase.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

const LocalizedTexts OscillatorParameters::Texts{
    "OscillatorParameters", {{"InvertedLabel", &InvertedLabel}, {"InvertedTooltip", &InvertedTooltip}}};

void OscillatorParameters::AddSignParameter(const LocalizedString& tab, int32_t column)
{
    auto& info = Add(std::make_unique<ParameterInfo>(Inverted, InvertedLabel.Value(), false));
    Place(info, tab, column);
    info.SetLocalizedTooltip(InvertedTooltip.Value());
    info.SetNativeParameter(int32_t(OstraCore::PARAM_OSC_INVERT));
    // The cast to OscillatorBase is unchecked, so this row may only go into the set of a generator
    // derived from it.
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(static_cast<OscillatorBase*>(p)->Inverted()); });
    info.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { static_cast<OscillatorBase*>(p)->SetInverted(v.Boolean()); });
}

void OscillatorParameters::AddStepsParameter(const LocalizedString& label, const LocalizedString& tooltip,
                                             uint32_t nativeParameter, int32_t column, GetValueDelegate get,
                                             SetValueDelegate store)
{
    // The range 0..16 matches the clamp in OscillatorBase::StoreSteps; widening one without the
    // other would offer values that the setter cuts back.
    auto& info = AddInteger(Steps, label, 0, 0, 16);
    Place(info, GeneralTabLabel, column);
    info.SetLocalizedTooltip(tooltip.Value());
    info.SetFormatter(&StringFormatters::FloatFormatter0);
    info.SetNativeParameter(int32_t(nativeParameter));
    // A single step is no stepping at all.
    info.SetQuantize([](IParameterProvider*, ParameterValue v) {
        // Counts below 2 become 0, so 1 gives 0 while 2 and 16 pass unchanged. StoreSteps does not
        // do this itself and would keep a 1.
        const int32_t steps = v.Integer();
        return ParameterValue(steps < 2 ? int32_t(0) : steps);
    });
    // Both delegates were taken by value, so they can be moved into the row; neither may be used
    // after this.
    info.SetGetter(std::move(get));
    info.SetSetter(std::move(store));
}

void OscillatorParameters::AddLeadingParameters()
{
    // Envelope and pan go in column 0, volume and polarity in column 1, which makes two rows of
    // two.
    AddEnvelopeParameter(GeneralTabLabel, 0, 0.1f);
    AddVolumeParameter(GeneralTabLabel, 1, 0.1f);
    AddPanParameter(GeneralTabLabel, 0, false);
    AddSignParameter(GeneralTabLabel, 1);
}

void OscillatorParameters::AddBandLimitedTrailingParameters()
{
    AddPitchParameters();
    AddBlipBufferTrebleParameters(BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq);
    AddBlipBufferBassParameter(0.0f, 0);
    AddBlipBufferCooldownParameter(false, 1);
    AddBlendParameters();
    // Kept as a separate method so that an oscillator without band limiting can end with the same
    // per-note rows.
    AddPerNoteRows();
}

void OscillatorParameters::AddPerNoteRows()
{
    AddPerNoteVelocityParameter(1.0f);
    AddPerNoteTuneParameter();
    AddPerNoteAfterTouchParameter();
    AddPerNoteGeneratorGroupParameter();
    AddPerNotePanParameter();
}

} // namespace ostra
