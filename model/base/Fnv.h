#pragma once
// FNV-1 hash arithmetic (multiply, then exclusive-or) in 32 and 64 bits. All
// arithmetic wraps; only the bits of the results matter.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace ostra::fnv {

inline constexpr uint32_t Init32 = 0x811C9DC5u;
inline constexpr uint32_t Prime32 = 0x01000193u;
inline constexpr uint64_t Init64 = 0xCBF29CE484222325ull;
inline constexpr uint64_t Prime64 = 0x100000001B3ull;

constexpr uint32_t FNV32(uint8_t byte, uint32_t h)
{
    return (h * Prime32) ^ byte;
}

constexpr uint32_t FNV32(std::span<const uint8_t> bytes, uint32_t h)
{
    for (uint8_t b : bytes)
        h = FNV32(b, h);
    return h;
}

constexpr uint32_t FNV32(int32_t value, uint32_t h)
{
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        h = FNV32(static_cast<uint8_t>(v >> shift), h);
    return h;
}

inline uint32_t FNV32(float value, uint32_t h)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return FNV32(bits, h);
}

// Names are ASCII; a character outside ASCII (one UTF-8 sequence) folds as
// a single '?' so a name hashes the same whatever its encoding.
constexpr uint32_t FNV32(std::string_view text, uint32_t h)
{
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x80)
            h = FNV32(byte, h);
        else if ((byte & 0xC0) != 0x80)
            h = FNV32(uint8_t{0x3F}, h);
    }
    return h;
}

constexpr uint64_t FNV64(std::span<const uint8_t> bytes, uint64_t h)
{
    for (uint8_t b : bytes)
        h = (h * Prime64) ^ b;
    return h;
}

} // namespace ostra::fnv
