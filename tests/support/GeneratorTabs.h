#pragma once
// The tabs of the generator parameter panels, as the table tests name them,
// and the shipped text each one shows.
#include <string>

#include "model/instruments/GeneratorParameters.h"

namespace ostra::testing {

// Custom: a kind's own tab, whose text the row carries.
enum class Tab { General, Pitch, Blend, Bandlimit, None, Custom };

// The tab text of the shared tabs; empty for None and Custom.
inline const std::string& TabText(Tab tab)
{
    static const std::string none;
    switch (tab) {
    case Tab::General:
        return GeneratorParameters::GeneralTabLabel.Value();
    case Tab::Pitch:
        return GeneratorParameters::PitchTabLabel.Value();
    case Tab::Blend:
        return GeneratorParameters::BlendTabLabel.Value();
    case Tab::Bandlimit:
        return GeneratorParameters::BandlimitTabLabel.Value();
    case Tab::None:
    case Tab::Custom:
        break;
    }
    return none;
}

} // namespace ostra::testing
