#pragma once
// Plain numbers with a fixed count of decimals (0 to 6), or the general
// format when the count is negative, with an optional unit suffix.
#include "platform/formatters/StringFormatter.h"

namespace ostra {

class FloatFormatter : public StringFormatter {
public:
    explicit FloatFormatter(int digits, std::string suffix = {});

    std::string Format(float value, StringFormatMode mode) const override;
    float Quantize(float value) const override;

    int Digits() const { return digits_; }

private:
    void CheckDigits() const;

    int digits_;
    std::string suffix_;
    std::string numberFormat_;
};

} // namespace ostra
