#pragma once
// 32-bit FNV-1 hash of an ASCII name: the identifier of every kind, parameter
// and native type or parameter. FNV-1 multiplies before the exclusive-or (not
// FNV-1a); a missing or empty name hashes to 0. Only the hash is kept; the
// name text is not.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/base/Fnv.h"

namespace ostra {

struct HashName {
    int32_t hash = 0;

    constexpr HashName() = default;
    constexpr HashName(std::string_view name)
        : hash(name.empty() ? 0 : static_cast<int32_t>(fnv::FNV32(name, fnv::Init32)))
    {
    }
    constexpr HashName(const char* name)
        : HashName(name ? std::string_view(name) : std::string_view())
    {
    }
    HashName(const std::string& name) : HashName(std::string_view(name)) {}

    static constexpr HashName GetFromHash(int32_t storedHash)
    {
        HashName h;
        h.hash = storedHash;
        return h;
    }

    constexpr operator int32_t() const { return hash; }
    constexpr bool IsEmpty() const { return hash == 0; }
    std::string Name() const { return {}; }
    std::string ToString() const;

    friend constexpr bool operator==(HashName a, HashName b) { return a.hash == b.hash; }

    static const HashName Empty;
};

inline constexpr HashName HashName::Empty = HashName();

inline std::string HashName::ToString() const
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    auto v = static_cast<uint32_t>(hash);
    for (int i = 7; i >= 0; --i, v >>= 4)
        text[i] = digits[v & 0xF];
    return text;
}

static_assert(static_cast<uint32_t>(HashName("abc").hash) == 0x439C2F4Bu);
static_assert(HashName("").IsEmpty());

} // namespace ostra

// Lets HashName key unordered containers.
template <>
struct std::hash<ostra::HashName> {
    size_t operator()(ostra::HashName h) const noexcept { return std::hash<int32_t>()(h.hash); }
};
