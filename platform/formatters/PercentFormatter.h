#pragma once
// A 0..1 value shown as a percentage with a fixed count of decimals.
#include "platform/formatters/StringFormatter.h"

namespace ostra {

class PercentFormatter : public StringFormatter {
public:
    explicit PercentFormatter(int digits);

    std::string Format(float value, StringFormatMode mode) const override;
    float Quantize(float value) const override { return QuantizePercent(value); }

private:
    int digits_;
    std::string numberFormat_;
};

} // namespace ostra
