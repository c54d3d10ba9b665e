/*
 * Declares the whole-hertz formatter and a variant that changes the shown text but inherits
 * parsing and rounding.
 */
#pragma once
// Whole hertz values.
#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class FrequencyFormatter : public StringFormatter {
public:
    // This turns off fraction input; a typed "1.5" is still read and then rounded by Quantize.
    FrequencyFormatter() { allowDecimals_ = false; }

    std::string Format(float value, StringFormatMode mode) const override;
    float Quantize(float value) const override;

    static inline LocalizedString HertzLabel;
    static const LocalizedTexts Texts;
};

// A frequency whose 0 means "no limit".
class FrequencyMaxFormatter : public FrequencyFormatter {
public:
    // Through the inherited Quantize, a typed 0.4 becomes 0 and so means "no limit".
    std::string Format(float value, StringFormatMode mode) const override;

    static inline LocalizedString MaxLabel;
    static const LocalizedTexts Texts;
};

} // namespace ostra
