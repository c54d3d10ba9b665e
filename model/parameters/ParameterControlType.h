#pragma once
// What currently drives a parameter of one controller.
#include <cstdint>

#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct ParameterControlType {
    static constexpr int32_t None = 0;
    static constexpr int32_t AdsrEnvelope = 1;
    static constexpr int32_t CurveEnvelope = 2;
    static constexpr int32_t SequenceEnvelope = 3;
    static constexpr int32_t AutomationTrack = 4;
    static constexpr int32_t PerNote = 5;
    static constexpr int32_t Count = 6;

    static LocalizedString LocalizedNames[Count];
    // The envelope kind hash each control type stands for (0 for none).
    static const int32_t EnvelopeTypeNames[Count];
    static const LocalizedTexts Texts;

    static constexpr bool IsEnvelope(int32_t type) { return type >= AdsrEnvelope && type <= SequenceEnvelope; }
};

} // namespace ostra
