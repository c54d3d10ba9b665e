/*
 * Describes the editable settings of an instrument to generic parameter code. Each description
 * carries its label, tab, column and default, with a getter and a setter that work on whichever
 * instrument is passed in as the provider. The set holds no instrument values itself, so a single
 * one can serve all instruments. Writes go through the instrument's own setters, and so keep their
 * rules on names and release modes.
 */
#include "model/instruments/InstrumentParameters.h"

#include <string>

#include "model/envelopes/EnvelopeReleaseMode.h"
#include "model/instruments/Instrument.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

namespace {

// The provider must be an Instrument, as the cast makes no check at run time. Instrument has
// several bases, so the static_cast may also have to adjust the address, which a reinterpret_cast
// would not do.
Instrument& AsInstrument(IParameterProvider* provider)
{
    return *static_cast<Instrument*>(provider);
}

// For " Bass " the first kept index is 1 and the last is 4, so 4 - 1 + 1 = 4 characters remain.
// Text of nothing but white space gives an empty string, which Rename then ignores.
std::string TrimWhiteSpace(const std::string& text)
{
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

// Ties each text key to the address of its label; a new label needs an entry here as well as its
// declaration.
const LocalizedTexts InstrumentParameters::Texts{"InstrumentParameters",
                                                 {{"NameLabel", &NameLabel},
                                                  {"ColorLabel", &ColorLabel},
                                                  {"EmergencyKillDelayLabel", &EmergencyKillDelayLabel},
                                                  {"EmergencyKillDelayTooltip", &EmergencyKillDelayTooltip},
                                                  {"ReleaseModeLabel", &ReleaseModeLabel},
                                                  {"ReleaseModeTooltip", &ReleaseModeTooltip},
                                                  {"GeneralTabLabel", &GeneralTabLabel}}};

InstrumentParameters::InstrumentParameters() : ParameterSet(HashName("Instrument"))
{
    auto& name = Add(std::make_unique<ParameterInfo>(Name, NameLabel.Value(), std::string("Instrument")));
    name.SetTabName(GeneralTabLabel.Value());
    name.SetColumn(0);
    name.SetGetter([](IParameterProvider* p) { return ParameterValue(AsInstrument(p).Name()); });
    name.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { AsInstrument(p).Rename(TrimWhiteSpace(v.String())); });

    // Inside this class Color is the name constant, so the type needs its namespace. The literal
    // has its top bit set and does not fit a signed 32-bit integer; the cast keeps the bits.
    auto& color = Add(std::make_unique<ParameterInfo>(Color, ColorLabel.Value(), ostra::Color::FromArgb(int32_t(0xFFCBC0FF))));
    color.SetTabName(GeneralTabLabel.Value());
    color.SetColumn(1);
    color.SetGetter([](IParameterProvider* p) { return ParameterValue(AsInstrument(p).GetColor()); });
    color.SetSetter([](IParameterProvider* p, ParameterValue v) { AsInstrument(p).SetColor(v.Color()); });

    // The default of 3 repeats the initial value in Instrument. The range of 1 to 10 is stated
    // only here, since SetEmergencyKillDelay stores what it is given.
    auto& kill = Add(std::make_unique<ParameterInfo>(EmergencyKillDelay, EmergencyKillDelayLabel.Value(), int32_t(3)));
    kill.SetTabName(GeneralTabLabel.Value());
    kill.SetColumn(0);
    kill.SetLocalizedTooltip(EmergencyKillDelayTooltip.Value());
    kill.SetMinValue([](IParameterProvider*) { return 1.0f; });
    kill.SetMaxValue([](IParameterProvider*) { return 10.0f; });
    kill.SetFormatter(&StringFormatters::SecondsCompactFormatter);
    kill.SetGetter([](IParameterProvider* p) { return ParameterValue(AsInstrument(p).EmergencyKillDelay()); });
    kill.SetSetter(
        [](IParameterProvider* p, ParameterValue v) { AsInstrument(p).SetEmergencyKillDelay(v.Integer()); });

    auto& release = Add(std::make_unique<ParameterInfo>(ReleaseMode, ReleaseModeLabel.Value(), int32_t(0)));
    release.SetTabName(GeneralTabLabel.Value());
    release.SetColumn(1);
    release.SetLocalizedTooltip(ReleaseModeTooltip.Value());
    release.SetMinValue([](IParameterProvider*) { return 0.0f; });
    // The top value follows the number of modes, but SetReleaseMode clamps to 1 on its own, so a
    // third mode would need that clamp widened too.
    release.SetMaxValue([](IParameterProvider*) { return float(EnvelopeReleaseMode::Count - 1); });
    // The names are collected anew on each call, in the order of the mode values.
    release.SetListItems([](IParameterProvider*) {
        std::vector<std::string> items;
        for (const auto& item : EnvelopeReleaseMode::LocalizedNames)
            items.push_back(item.Value());
        return items;
    });
    release.SetGetter([](IParameterProvider* p) { return ParameterValue(AsInstrument(p).ReleaseMode()); });
    release.SetSetter([](IParameterProvider* p, ParameterValue v) { AsInstrument(p).SetReleaseMode(v.Integer()); });

    // Comes after the last Add, when all four parameters are in the set.
    Build();
}

} // namespace ostra
