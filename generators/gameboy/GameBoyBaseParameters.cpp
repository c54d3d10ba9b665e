/*
 * Adds the parameter rows that the handheld kinds have in common. A kind's constructor calls these
 * helpers between its own additions, with the trailing rows last. The pan row reads and writes the
 * generator through its getter and setter.
 */
#include "generators/gameboy/GameBoyBaseParameters.h"

#include "ostracore/binding/OstraCore.h"
#include "generators/gameboy/GameBoyGeneratorBase.h"
#include "model/instruments/BlipBufferSettings.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {

void GameBoyBaseParameters::AddGameBoyHardPanParameter(const LocalizedString& tab, int32_t column)
{
    // Starts at 0 (both outputs) within -1..1, the same range SetGameBoyHardPan clamps to.
    auto& info = AddInteger(HardPan, PanLabel, 0, -1, 1);
    Place(info, tab, column);
    info.SetLocalizedTooltip(HardPanTooltip.Value());
    info.SetMinorGrid(1.0f);
    info.SetMajorGrid(1.0f);
    info.SetFormatter(&StringFormatters::PanFormatter);
    info.SetNativeParameter(int32_t(OstraCore::PARAM_GB_PAN));
    info.SetFlags(ParameterFlags::AllowAllOverridesNoAdsr);
    // The casts are unchecked, so a set with this row may only be used with providers derived from
    // GameBoyGeneratorBase.
    info.SetGetter([](IParameterProvider* p) {
        return ParameterValue(static_cast<GameBoyGeneratorBase*>(p)->GameBoyHardPan());
    });
    info.SetSetter([](IParameterProvider* p, ParameterValue v) {
        static_cast<GameBoyGeneratorBase*>(p)->SetGameBoyHardPan(v.Integer());
    });
}

void GameBoyBaseParameters::AddGameBoyTrailingParameters()
{
    // HandheldBlipSettings gives a new generator these same three defaults; change both together
    // so that the rows' defaults agree with the generator's starting values.
    AddPitchOutputAndNoteParameters(BlipBufferSettings::DefaultTrebleAtt, BlipBufferSettings::DefaultTrebleFreq,
                                    BlipBufferSettings::DefaultBassFreq, true);
}

} // namespace ostra
