#pragma once
// Base of the NES kinds' parameter sets: the chip's 16 volume steps.
#include <cstdint>

#include "generators/ChipGeneratorParameters.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class NesBaseParameters : public ChipGeneratorParameters {
public:
    // Shows a 0..1 value as the chip's volume step 0..15.
    static const ScaledVolumeFormatter NesVolumeFormatter;

    explicit NesBaseParameters(int32_t setId) : ChipGeneratorParameters(setId) {}

protected:
    void AddNesEnvelopeParameter(const LocalizedString& tab, int32_t column);
    void AddNesVolumeParameter(const LocalizedString& tab, int32_t column);
    // The band-limiting rows with the chip's defaults.
    void AddNesBandLimitingParameters();
};

} // namespace ostra
