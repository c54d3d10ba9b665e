#pragma once
// Fine tuning in semitones shown as whole cents.
#include "platform/formatters/StringFormatter.h"

namespace ostra {

class CentsFormatter : public StringFormatter {
public:
    CentsFormatter() { inputScale_ = 0.01f; }

    std::string Format(float value, StringFormatMode mode) const override;
    float Quantize(float value) const override { return QuantizePercent(value); }
};

} // namespace ostra
