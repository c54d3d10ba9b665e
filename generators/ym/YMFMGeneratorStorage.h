#pragma once
// The stored form of the FM generators' operator arrays, kept apart from
// the generator class so that its source needs no buffer definitions.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostra {

class ProjectBuffer;

namespace ym {

bool IsReading(const ProjectBuffer& buffer);
void SerializeRegister(ProjectBuffer& buffer, int32_t& value);
// An int32 count, then the elements. A loaded array whose count is not
// `count` fails the load as corrupted: operator indices run up to `count`.
void SerializeOperatorArray(ProjectBuffer& buffer, std::vector<int32_t>& values, size_t count);
// An int32 count, then one byte (1 or 0) per element; the same rule.
void SerializeOperatorArray(ProjectBuffer& buffer, std::vector<bool>& values, size_t count);

} // namespace ym
} // namespace ostra
