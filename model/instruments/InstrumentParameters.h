#pragma once
// The parameters of an instrument: its name, colour, emergency kill delay
// and envelope release mode.
#include "model/base/HashName.h"
#include "model/parameters/ParameterSet.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class InstrumentParameters : public ParameterSet {
public:
    InstrumentParameters();

    static constexpr HashName Name{"Name"};
    static constexpr HashName Color{"Color"};
    static constexpr HashName EmergencyKillDelay{"EmergencyKillDelay"};
    static constexpr HashName ReleaseMode{"ReleaseMode"};

    static inline LocalizedString NameLabel, ColorLabel, EmergencyKillDelayLabel, EmergencyKillDelayTooltip,
        ReleaseModeLabel, ReleaseModeTooltip, GeneralTabLabel;
    static const LocalizedTexts Texts;
};

} // namespace ostra
