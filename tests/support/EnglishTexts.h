#pragma once
// The shipped English texts, loaded once per test program, so that labels
// the tests compare are real, distinct texts.
#include <string>

#include "platform/localization/Localization.h"

namespace ostra::testing {

inline void LoadEnglishTexts()
{
    static const bool loaded = [] {
        Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
        return true;
    }();
    (void)loaded;
}

} // namespace ostra::testing
