/*
 * Describes a three-band equalizer and passes its values to the project buffer. The constructor
 * first lists what differs between bass, mid and treble in a table, then walks that table three
 * times to add the gains, the frequencies and the Q values. Each parameter is bound to its
 * accessors in EqualizerEffect through member pointers kept in the table. The finished set is
 * built once and shared by the effect objects, which hold the actual values.
 */
#include "generators/effects/EqualizerEffect.h"

#include "ostracore/binding/OstraCore.h"
#include "model/instruments/EffectType.h"
#include "model/project/ProjectBuffer.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

using Getter = float (EqualizerEffect::*)() const;
using Setter = void (EqualizerEffect::*)(float);

// One band's values, in the order the panel shows each kind of value.
struct Band {
    // The rows are filled by position, so the order of these members must match the rows in the
    // constructor. Neighbours often share a type, and swapping two of them would still compile.
    HashName gainId, frequencyId, qId;
    const LocalizedString *gainLabel, *gainTooltip, *frequencyLabel, *frequencyTooltip, *qLabel, *qTooltip;
    // Only the frequency has limits per band; gain and Q use the same limits in all three and are
    // written in the loops.
    float defaultFrequency, minFrequency, maxFrequency;
    uint32_t gainParameter, frequencyParameter, qParameter;
    // Pointers to members, so one loop can bind a different accessor for each band.
    Getter gain, frequency, q;
    Setter setGain, setFrequency, setQ;
};

} // namespace

// Lists the texts by key and address. The band table in the constructor points at the same
// strings, so a band's label is reached from both places.
const LocalizedTexts EqualizerEffectParameters::Texts{"EqualizerEffectParameters",
                                                      {{"EqualizerControlTooltip", &EqualizerControlTooltip},
                                                       {"BassLabel", &BassLabel},
                                                       {"BassTooltip", &BassTooltip},
                                                       {"MidLabel", &MidLabel},
                                                       {"MidTooltip", &MidTooltip},
                                                       {"TrebleLabel", &TrebleLabel},
                                                       {"TrebleTooltip", &TrebleTooltip},
                                                       {"MixLabel", &MixLabel},
                                                       {"MixTooltip", &MixTooltip},
                                                       {"BassFreqLabel", &BassFreqLabel},
                                                       {"BassFreqTooltip", &BassFreqTooltip},
                                                       {"MidFreqLabel", &MidFreqLabel},
                                                       {"MidFreqTooltip", &MidFreqTooltip},
                                                       {"TrebleFreqLabel", &TrebleFreqLabel},
                                                       {"TrebleFreqTooltip", &TrebleFreqTooltip},
                                                       {"BassQLabel", &BassQLabel},
                                                       {"BassQTooltip", &BassQTooltip},
                                                       {"MidQLabel", &MidQLabel},
                                                       {"MidQTooltip", &MidQTooltip},
                                                       {"TrebleQLabel", &TrebleQLabel},
                                                       {"TrebleQTooltip", &TrebleQTooltip},
                                                       {"AdvancedTabLabel", &AdvancedTabLabel}}};

EqualizerEffectParameters::EqualizerEffectParameters() : EffectParameters(EffectType::Equalizer)
{
    using E = EqualizerEffect;
    // The three ranges meet, so the bands never cross.
    const Band bands[] = {
        {Bass, BassFreq, BassQ, &BassLabel, &BassTooltip, &BassFreqLabel, &BassFreqTooltip, &BassQLabel,
         &BassQTooltip, 100.0f, 20.0f, 300.0f, OstraCore::PARAM_EQ_BASS, OstraCore::PARAM_EQ_BASS_FREQ,
         OstraCore::PARAM_EQ_BASS_Q, &E::Bass, &E::BassFrequency, &E::BassQ, &E::SetBass, &E::SetBassFrequency,
         &E::SetBassQ},
        {Mid, MidFreq, MidQ, &MidLabel, &MidTooltip, &MidFreqLabel, &MidFreqTooltip, &MidQLabel, &MidQTooltip,
         1000.0f, 300.0f, 5000.0f, OstraCore::PARAM_EQ_MID, OstraCore::PARAM_EQ_MID_FREQ, OstraCore::PARAM_EQ_MID_Q,
         &E::Mid, &E::MidFrequency, &E::MidQ, &E::SetMid, &E::SetMidFrequency, &E::SetMidQ},
        {Treble, TrebleFreq, TrebleQ, &TrebleLabel, &TrebleTooltip, &TrebleFreqLabel, &TrebleFreqTooltip,
         &TrebleQLabel, &TrebleQTooltip, 10000.0f, 5000.0f, 20000.0f, OstraCore::PARAM_EQ_TREBLE,
         OstraCore::PARAM_EQ_TREBLE_FREQ, OstraCore::PARAM_EQ_TREBLE_Q, &E::Treble, &E::TrebleFrequency,
         &E::TrebleQ, &E::SetTreble, &E::SetTrebleFrequency, &E::SetTrebleQ},
    };

    // Added before the sliders, so the control comes first in the set.
    auto& control = AddCustomControl(EqualizerControl, "EqualizerControl", 0);
    // The panel shows it on its fallback tab.
    control.SetTabName(std::string());
    control.SetLocalizedTooltip(EqualizerControlTooltip.Value());

    // Separate loops rather than one per band, because parameters are added in panel order: three
    // gains, the mix, three frequencies, then three Q values. One loop would place each band's
    // frequency and Q right after its gain.
    for (const Band& band : bands) {
        auto& gain = AddFloatSlider(band.gainId, *band.gainLabel, *band.gainTooltip, 1.0f, 0.0f, 4.0f,
                                    StringFormatters::GainFormatter, band.gainParameter, 0);
        Bind(gain, band.gain, band.setGain);
    }
    // Stands between the loops because it belongs to no band and follows the gains.
    auto& mix = AddFloatSlider(Mix, MixLabel, MixTooltip, 1.0f, 0.0f, 1.0f, StringFormatters::PercentFormatter,
                               OstraCore::PARAM_EQ_MIX, 0);
    Bind(mix, &E::Mix, &E::SetMix);

    for (const Band& band : bands) {
        // The limits come from the row: the mid band, for example, starts at 1000 and can move
        // between 300 and 5000, where the bass ends and the treble begins.
        auto& frequency = AddFloatSlider(band.frequencyId, *band.frequencyLabel, *band.frequencyTooltip,
                                         band.defaultFrequency, band.minFrequency, band.maxFrequency,
                                         StringFormatters::FrequencyFormatter, band.frequencyParameter, 0);
        // Puts the slider under the advanced tab; the gains and the mix are not placed there.
        Place(frequency, AdvancedTabLabel, 0);
        Bind(frequency, band.frequency, band.setFrequency);
    }
    for (const Band& band : bands) {
        auto& q = AddFloatSlider(band.qId, *band.qLabel, *band.qTooltip, 1.0f, 0.25f, 8.0f,
                                 StringFormatters::ResonanceFormatter, band.qParameter, 0);
        Place(q, AdvancedTabLabel, 0);
        // The grid is based at 0 although Q starts at 0.25. With lines every 0.25, the minimum is
        // on the first step, the default of 1 on the fourth and the maximum of 8 on the 32nd.
        SetGridMin(q, 0.0f);
        q.SetMinorGrid(0.25f);
        Bind(q, band.q, band.setQ);
    }
    // Comes after the last loop, when all ten sliders and the control are in the set.
    Build();
}

// The band table is a local of the constructor and is gone once the set exists, so later changes
// have to go through the parameters themselves.
EqualizerEffectParameters& EqualizerEffect::StaticParameters()
{
    static EqualizerEffectParameters parameters;
    return parameters;
}

HashName EqualizerEffect::TypeName() const
{
    return EffectType::Equalizer;
}

int32_t EqualizerEffect::NativeType() const
{
    return int32_t(OstraCore::TYPE_EQUALIZER);
}

// After the base values come the three gains, then frequency and Q in pairs per band, and the mix
// last. This is not the panel order, which lists all frequencies before the Q values. The calls
// pass no names, so a reordering here would, for example, exchange bassQ_ and midFreq_ in existing
// projects.
void EqualizerEffect::SerializeParameterValues(ProjectBuffer& buffer)
{
    Effect::SerializeParameterValues(buffer);
    buffer.Serialize(bass_);
    buffer.Serialize(mid_);
    buffer.Serialize(treble_);
    buffer.Serialize(bassFreq_);
    buffer.Serialize(bassQ_);
    buffer.Serialize(midFreq_);
    buffer.Serialize(midQ_);
    buffer.Serialize(trebleFreq_);
    buffer.Serialize(trebleQ_);
    buffer.Serialize(mix_);
}

} // namespace ostra
