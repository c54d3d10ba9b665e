#pragma once
// The stored form of the software FM generators' own values. Kept apart
// from the generator class, whose headers cannot meet the buffer's.
#include <cstdint>

namespace ostra {

class ProjectBuffer;
struct FMGeneratorValues;

namespace fm {

// Loaded operator arrays of another length than `numOperators` are cut or
// padded with the initial values, and a loaded algorithm index is clamped
// into the kind's `numAlgorithms`, so nothing later indexes past an end.
void SerializeValues(ProjectBuffer& buffer, FMGeneratorValues& values, int32_t numOperators, int32_t numAlgorithms);

} // namespace fm
} // namespace ostra
