#pragma once
// The envelope kinds, in menu order, with the parameter flag that allows
// each and the factories that create them.
#include <cstdint>
#include <memory>

#include "model/base/HashName.h"
#include "model/parameters/ParameterFlags.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Envelope;
class ParameterController;
class ParameterInfo;

struct EnvelopeKind {
    // For loading: the kind's no-argument constructor.
    std::unique_ptr<Envelope> (*createEmpty)();
    // For a new envelope of a parameter, with the kind's default shape.
    std::unique_ptr<Envelope> (*create)(ParameterController* controller, int32_t id, const ParameterInfo* description);
};

struct EnvelopeType {
    static constexpr int32_t Count = 3;
    static constexpr HashName Adsr{"Adsr"};
    static constexpr HashName CustomCurve{"Curve"};
    static constexpr HashName Sequence{"Sequence"};
    static constexpr HashName Names[Count] = {Adsr, CustomCurve, Sequence};
    static const EnvelopeKind Types[Count];
    static constexpr ParameterFlags Flags[Count] = {
        ParameterFlags::AllowAdsrEnvelope, ParameterFlags::AllowCurveEnvelope, ParameterFlags::AllowSequenceEnvelope};
    static LocalizedString LocalizedNames[Count];
    static const LocalizedTexts Texts;

    // These three throw std::out_of_range for a hash that names no kind.
    static const EnvelopeKind& GetTypeForName(int32_t hash);
    static const std::string& GetLocalizedNameForName(int32_t hash);
    static ParameterFlags GetParameterFlagsForTypeName(int32_t hash);
    static int32_t GetIndexForName(int32_t hash);
};

} // namespace ostra
