#pragma once
// Base of the parameter sets of every Yamaha kind: the "off" text of their
// formatters and the item list of the SSG envelope shapes.
#include <array>
#include <cstdint>
#include <string>

#include "generators/ChipGeneratorParameters.h"

namespace ostra {

class YMGeneratorParameters : public ChipGeneratorParameters {
public:
    static inline LocalizedString OffLabel;
    static const LocalizedTexts Texts;

    // The "off" text, then the icons of the eight SSG envelope shapes.
    static const std::array<std::string, 9>& SsgEnvelopeList();

    // `setId` is the kind's type-name hash.
    explicit YMGeneratorParameters(int32_t setId);
};

} // namespace ostra
