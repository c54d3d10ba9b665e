#pragma once
// The atlas image that marks a row's comment of each severity.
#include "controls/forms/PropertyType.h"

namespace ostra {

struct WarningIcons {
    static const char* ImageName(CommentType type);
};

} // namespace ostra
