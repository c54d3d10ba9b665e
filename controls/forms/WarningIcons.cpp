/*
 * Picks an image name by severity; every value other than good and warning gets the plain
 * "Warning" image.
 */
#include "controls/forms/WarningIcons.h"

namespace ostra {

const char* WarningIcons::ImageName(CommentType type)
{
    switch (type) {
    case CommentType::Good:
        return "WarningGood";
    case CommentType::Warning:
        return "WarningYellow";
    case CommentType::Error:
        break;
    }
    return "Warning";
}

} // namespace ostra
