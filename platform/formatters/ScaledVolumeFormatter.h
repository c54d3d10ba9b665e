#pragma once
// A 0..1 value shown as a whole number of 0..scale (a chip's volume steps).
#include "platform/formatters/StringFormatter.h"

namespace ostra {

class ScaledVolumeFormatter : public StringFormatter {
public:
    explicit ScaledVolumeFormatter(int scale);

    std::string Format(float value, StringFormatMode mode) const override;
    float Quantize(float value) const override;

private:
    int scale_;
};

} // namespace ostra
