/*
 * Declares a duration formatter whose two styles share parsing and rounding and differ in their
 * localized texts.
 */
#pragma once
// Durations in seconds, shown as milliseconds below one second.
#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class SecondsFormatter : public StringFormatter {
public:
    explicit SecondsFormatter(bool compact) : compact_(compact) {}

    std::string Format(float value, StringFormatMode mode) const override;
    // Three decimals of a second are whole milliseconds, so a typed 0.0126 becomes 0.013.
    float Quantize(float value) const override { return QuantizeToDecimals(value, 3); }

    static inline LocalizedString SecondFormat;
    static inline LocalizedString MillisecondFormat;
    static inline LocalizedString SecondCompactFormat;
    static inline LocalizedString MillisecondCompactFormat;
    static const LocalizedTexts Texts;

private:
    // Set once at construction; it has no effect on Edit text.
    bool compact_;
};

} // namespace ostra
