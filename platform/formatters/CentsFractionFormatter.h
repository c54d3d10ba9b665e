#pragma once
// Fine tuning in semitones shown as cents with two decimals.
#include "platform/formatters/StringFormatter.h"

namespace ostra {

class CentsFractionFormatter : public StringFormatter {
public:
    CentsFractionFormatter() { inputScale_ = 0.01f; }

    std::string Format(float value, StringFormatMode mode) const override;
};

} // namespace ostra
