/*
 * Declares a formatter that rounds typed values to the same three decimals it shows.
 */
#pragma once
// Hertz values with three decimals.
#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class FrequencyFloatFormatter : public StringFormatter {
public:
    std::string Format(float value, StringFormatMode mode) const override;
    // TryParse calls this, so a typed 440.12345 is stored as about 440.123.
    float Quantize(float value) const override { return QuantizeToDecimals(value, 3); }

    static inline LocalizedString HertzLabel;
    static const LocalizedTexts Texts;
};

} // namespace ostra
