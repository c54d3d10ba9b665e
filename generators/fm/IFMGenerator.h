#pragma once
// What the algorithm diagram needs of an FM generator, software or chip.
#include <cstdint>
#include <span>
#include <vector>

#include "generators/fm/FMAlgorithmOpInfo.h"

namespace ostra {

class ParameterInfo;

// One algorithm: one entry per operator, OP1 first.
using FMAlgorithm = std::vector<FMAlgorithmOpInfo>;

class IFMGenerator {
public:
    virtual ~IFMGenerator() = default;
    // The parameter holding the algorithm index, or null.
    virtual const ParameterInfo* AlgorithmParameter() const = 0;
    virtual int32_t AlgorithmIndex() const = 0;
    // The kind's algorithm table, indexed by algorithm.
    virtual std::span<const FMAlgorithm> Algorithms() const = 0;
};

} // namespace ostra
