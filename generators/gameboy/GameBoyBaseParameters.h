#pragma once
// Base of the handheld kinds' parameter sets.
#include <cstdint>

#include "generators/ChipGeneratorParameters.h"

namespace ostra {

class GameBoyBaseParameters : public ChipGeneratorParameters {
public:
    explicit GameBoyBaseParameters(int32_t setId) : ChipGeneratorParameters(setId) {}

protected:
    void AddGameBoyHardPanParameter(const LocalizedString& tab, int32_t column);
    // What follows each kind's own rows: pitch, band limiting with the
    // chip's defaults, blend and the per-note rows (the chip cannot pan a
    // single note).
    void AddGameBoyTrailingParameters();
};

} // namespace ostra
