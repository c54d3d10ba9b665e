#include "platform/Resources.h"

#include <cstring>

namespace {

struct ResourceEntry {
    const char* name;
    const uint8_t* data;
    uint64_t size;
};

} // namespace

// Laid out by the generated assembler file of cmake/EmbedResources.cmake,
// ended by an all-zero entry.
extern "C" const ResourceEntry ostra_resource_table[];

namespace ostra {

std::optional<std::span<const uint8_t>> Resources::Find(std::string_view name)
{
    for (const ResourceEntry* e = ostra_resource_table; e->name; ++e) {
        if (name == e->name)
            return std::span<const uint8_t>(e->data, static_cast<size_t>(e->size));
    }
    return std::nullopt;
}

std::vector<std::string> Resources::Names()
{
    std::vector<std::string> names;
    for (const ResourceEntry* e = ostra_resource_table; e->name; ++e)
        names.emplace_back(e->name);
    return names;
}

} // namespace ostra
