#pragma once
// What a drag that creates a note does: move the new note with the pointer,
// or keep it at the press and stretch its end.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct NoteCreationMode {
    static constexpr int32_t Move = 0;
    static constexpr int32_t Resize = 1;
    static constexpr int32_t Count = 2;

    static inline LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;
};

} // namespace ostra
