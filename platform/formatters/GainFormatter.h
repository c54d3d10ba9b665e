#pragma once
// Linear gain shown as a percentage with its decibel value.
#include "platform/formatters/StringFormatter.h"

namespace ostra {

class GainFormatter : public StringFormatter {
public:
    GainFormatter() { inputScale_ = 0.01f; }

    std::string Format(float value, StringFormatMode mode) const override;
    float Quantize(float value) const override { return QuantizePercent(value); }
};

} // namespace ostra
