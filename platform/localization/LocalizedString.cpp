/*
 * Tries the stored texts in turn and returns the first that formats.
 */
#include "platform/localization/LocalizedString.h"

namespace ostra {

// Value returns a reference, so an unset text needs a string that outlives the call.
const std::string& LocalizedString::Empty()
{
    static const std::string empty;
    return empty;
}

std::string LocalizedString::FormatArgs(std::span<const text::FormatArg> args) const
{
    if (auto formatted = text::TryFormatComposite(Value(), args))
        return *formatted;
    if (english_) {
        if (auto formatted = text::TryFormatComposite(*english_, args))
            return *formatted;
    }
    return Value();
}

} // namespace ostra
