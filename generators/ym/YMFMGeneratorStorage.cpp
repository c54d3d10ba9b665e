/*
 * Passes FM register values and operator arrays through a project buffer, which decides whether
 * they are read or written. Both array overloads share one template that checks the element count.
 */
#include "generators/ym/YMFMGeneratorStorage.h"

#include <optional>
#include <utility>

#include "model/CorruptedDataError.h"
#include "model/ProjectBuffer.h"

namespace ostra::ym {

namespace {

template <typename T>
void SerializeArray(ProjectBuffer& buffer, std::vector<T>& values, size_t count)
{
    // The values are moved out and return only after the size check, so a throw leaves the
    // caller's vector moved-from.
    std::optional<std::vector<T>> stored(std::move(values));
    buffer.Serialize(stored);
    if (!stored || stored->size() != count)
        throw CorruptedDataError("FM generator operator array of the wrong size");
    values = std::move(*stored);
}

} // namespace

bool IsReading(const ProjectBuffer& buffer)
{
    return buffer.IsReading();
}

void SerializeRegister(ProjectBuffer& buffer, int32_t& value)
{
    buffer.Serialize(value);
}

void SerializeOperatorArray(ProjectBuffer& buffer, std::vector<int32_t>& values, size_t count)
{
    SerializeArray(buffer, values, count);
}

void SerializeOperatorArray(ProjectBuffer& buffer, std::vector<bool>& values, size_t count)
{
    SerializeArray(buffer, values, count);
}

} // namespace ostra::ym
