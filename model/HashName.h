#pragma once
// 32-bit FNV-1 hash of an ASCII name: the identifier of every kind, parameter
// and native type or parameter. FNV-1 multiplies before the exclusive-or (not
// FNV-1a); the empty name hashes to 0.
#include <cstdint>
#include <string_view>

namespace ostra {

constexpr uint32_t HashName(std::string_view name)
{
    if (name.empty())
        return 0;
    uint32_t h = 0x811C9DC5u;
    for (unsigned char c : name) {
        h *= 0x01000193u;
        h ^= c;
    }
    return h;
}

static_assert(HashName("abc") == 0x439C2F4Bu);
static_assert(HashName("") == 0u);

} // namespace ostra
