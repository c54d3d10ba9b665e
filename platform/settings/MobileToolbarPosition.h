#pragma once
// Where the toolbar sits on small screens; stored in the settings file as an index.
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct MobileToolbarPosition {
    static constexpr int Top = 0;
    static constexpr int Bottom = 1;
    static constexpr int LeftTwoColumn = 2;
    static constexpr int Count = 3;
    static constexpr int CountTablet = 2;

    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
