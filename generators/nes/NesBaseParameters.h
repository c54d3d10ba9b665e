#pragma once
// Base of the NES kinds' parameter sets: the chip's 16 volume steps.
#include <cstdint>

#include "model/GeneratorParameters.h"
#include "platform/formatters/ScaledVolumeFormatter.h"

namespace ostra {

class NesBaseParameters : public GeneratorParameters {
public:
    // Shows a 0..1 value as the chip's volume step 0..15.
    static const ScaledVolumeFormatter NesVolumeFormatter;

    explicit NesBaseParameters(int32_t setId) : GeneratorParameters(setId) {}

protected:
    void AddNesEnvelopeParameter(const LocalizedString& tab, int32_t column);
    void AddNesVolumeParameter(const LocalizedString& tab, int32_t column);
    // What ends most NES sets: the band-limiting rows with the chip's
    // defaults, and the blend and per-note rows.
    void AddNesBandLimitingParameters();
    void AddNesPerNoteParameters();
};

} // namespace ostra
