#pragma once
// Small readings of form rows shared by the export and settings dialogs.
#include <charconv>
#include <cmath>
#include <string>

#include "controls/forms/PropertyValue.h"
#include "platform/localization/LocalizedString.h"

namespace ostra {

// A row's label: the text followed by ":".
inline std::string RowLabel(const LocalizedString& text) { return text.Value() + ":"; }

// A numeric row's value as a whole number.
inline int RowInteger(const PropertyValue& value, int fallback)
{
    if (const int32_t* i = std::get_if<int32_t>(&value))
        return *i;
    if (const float* f = std::get_if<float>(&value))
        return int(std::lround(*f));
    if (const double* d = std::get_if<double>(&value))
        return int(std::lround(*d));
    return fallback;
}

// A drop-down row's text read as a decimal integer.
inline int ParseRowInteger(const PropertyValue& value, int fallback)
{
    const std::string* text = std::get_if<std::string>(&value);
    int parsed = fallback;
    if (text && std::from_chars(text->data(), text->data() + text->size(), parsed).ec != std::errc())
        return fallback;
    return text ? parsed : fallback;
}

} // namespace ostra
