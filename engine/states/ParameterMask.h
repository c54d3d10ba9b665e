#pragma once
// One bit per parameter ordinal, 128 of them in two 64-bit words: bit i of
// word w stands for ordinal 64 * w + i.
#include <array>
#include <cstdint>

namespace ostra {

struct ParameterMask {
    static constexpr int32_t Capacity = 128;

    std::array<uint64_t, 2> words{};

    void SetAll() { words = {~uint64_t(0), ~uint64_t(0)}; }
    bool Get(int32_t ordinal) const { return (words[size_t(ordinal >> 6)] >> (ordinal & 63)) & 1u; }
    void Set(int32_t ordinal, bool on = true)
    {
        const uint64_t bit = uint64_t(1) << (ordinal & 63);
        uint64_t& word = words[size_t(ordinal >> 6)];
        word = on ? (word | bit) : (word & ~bit);
    }
    void Clear(int32_t ordinal) { Set(ordinal, false); }
    bool IsEmpty() const { return words[0] == 0 && words[1] == 0; }

    friend bool operator==(const ParameterMask&, const ParameterMask&) = default;
};

} // namespace ostra
