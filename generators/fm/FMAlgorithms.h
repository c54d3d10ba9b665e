#pragma once
// The fixed operator connections the software FM voice offers for two,
// three and four operators.
#include <cstdint>
#include <vector>

#include "generators/fm/IFMGenerator.h"

namespace ostra {

struct FMAlgorithms {
    static const std::vector<FMAlgorithm> Algorithms2Op;
    static const std::vector<FMAlgorithm> Algorithms3Op;
    static const std::vector<FMAlgorithm> Algorithms4Op;

    // The table for that operator count, or null for any other count.
    static const std::vector<FMAlgorithm>* GetAlgorithms(int32_t numOperators);
};

} // namespace ostra
