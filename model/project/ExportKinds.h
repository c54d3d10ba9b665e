#pragma once
// The kind tables of the audio export settings, in menu order.
#include <array>
#include <string>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct AudioExportFormat {
    static constexpr HashName WavFloat{"WavFloat"};
    static constexpr HashName Vorbis{"Vorbis"};
    static constexpr std::array<HashName, 2> Names{WavFloat, Vorbis};
    static constexpr std::array<const char*, 2> Extensions{"wav", "ogg"};
    static inline LocalizedString LocalizedNames[2];
    static const LocalizedTexts Texts;

    static int GetIndexForName(HashName name);
    static std::string GetExtensionForName(HashName name) { return Extensions.at(size_t(GetIndexForName(name))); }
    // The lookups by name require a name of the table.
    static const std::string& GetLocalizedNameForName(HashName name);
};

struct ExportLoopMode {
    static constexpr HashName Loop{"Loop"};
    static constexpr HashName Duration{"Duration"};
    static constexpr std::array<HashName, 2> Names{Loop, Duration};
    static inline LocalizedString LocalizedNames[2];
    static const LocalizedTexts Texts;

    static int GetIndexForName(HashName name);
    static const std::string& GetLocalizedNameForName(HashName name);
};

} // namespace ostra
