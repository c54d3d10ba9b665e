#pragma once
// Filter quality Q with the bandwidth in octaves it stands for.
#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class ResonanceFormatter : public StringFormatter {
public:
    std::string Format(float value, StringFormatMode mode) const override;

    static inline LocalizedString BandwidthFormat;
    static const LocalizedTexts Texts;
};

} // namespace ostra
