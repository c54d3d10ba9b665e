#pragma once
// Base of every effect kind's parameter set.
#include <cstdint>

#include "model/ParameterSet.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class EffectParameters : public ParameterSet {
public:
    explicit EffectParameters(int32_t setId) : ParameterSet(setId) {}

    static inline LocalizedString GeneralTabLabel;
    static const LocalizedTexts Texts;
};

} // namespace ostra
