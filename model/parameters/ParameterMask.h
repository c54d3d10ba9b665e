#pragma once
// One bit per parameter ordinal of a parameter set.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ostra {

class ParameterMask {
public:
    static constexpr int NumBitsPerULong = 64;
    static constexpr int NumULongs = 2;
    static constexpr int NumBits = NumBitsPerULong * NumULongs;

    void SetAll(bool value)
    {
        for (auto& word : words_)
            word = value ? ~uint64_t(0) : 0;
    }

    bool Get(int n) const
    {
        const uint64_t word = words_[Word(n)];
        return (word >> (n % NumBitsPerULong) & 1) != 0;
    }

    void Set(int n, bool value)
    {
        uint64_t& word = words_[Word(n)]; // checks n before it is used as a shift
        const uint64_t bit = uint64_t(1) << (n % NumBitsPerULong);
        word = value ? (word | bit) : (word & ~bit);
    }

private:
    static int Word(int n)
    {
        if (n < 0 || n >= NumBits)
            throw std::out_of_range("parameter mask bit " + std::to_string(n) + " outside 0..127");
        return n / NumBitsPerULong;
    }

    uint64_t words_[NumULongs] = {};
};

} // namespace ostra
