#pragma once
// Pan from -1 (left) to +1 (right) as a percentage with its side.
#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class PanFormatter : public StringFormatter {
public:
    PanFormatter() { inputScale_ = 0.01f; }

    std::string Format(float value, StringFormatMode mode) const override;
    float Quantize(float value) const override { return QuantizePercent(value); }

    static inline LocalizedString CenterLabel;
    static inline LocalizedString LeftLabel;
    static inline LocalizedString RightLabel;
    static const LocalizedTexts Texts;
};

} // namespace ostra
