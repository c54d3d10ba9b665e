/*
 * Stores bit b as bit b % 64 of word b / 64. Resize sets the number of words, Set and Get throw
 * for an index outside them, and the counts and searches go word by word, which is why unused high
 * bits must be 0.
 */
#include "platform/FastBitArray.h"

#include <stdexcept>

namespace ostra {

void FastBitArray::Resize(int bitCount)
{
    // Resizing to zero (or below) leaves an empty set.
    bitCount_ = bitCount < 0 ? 0 : bitCount;
    // Rounds up to whole words: 65 bits take (65 + 63) / 64 = 2.
    words.resize(static_cast<size_t>((bitCount_ + 63) / 64), 0);
    // Clears what a smaller size cuts off, so it does not reappear after growing again. For 70
    // bits, used is 6 and the mask is 0x3F.
    int used = bitCount_ % 64;
    if (used != 0)
        words.back() &= (uint64_t{1} << used) - 1;
}

void FastBitArray::Set(int bit, bool value)
{
    if (bit < 0 || bit / 64 >= WordCount())
        throw std::out_of_range("FastBitArray bit outside the set");
    uint64_t mask = uint64_t{1} << (bit % 64);
    if (value)
        words[static_cast<size_t>(bit / 64)] |= mask;
    else
        words[static_cast<size_t>(bit / 64)] &= ~mask;
}

bool FastBitArray::Get(int bit) const
{
    if (bit < 0 || bit / 64 >= WordCount())
        throw std::out_of_range("FastBitArray bit outside the set");
    return (words[static_cast<size_t>(bit / 64)] >> (bit % 64)) & 1;
}

void FastBitArray::Clear()
{
    for (uint64_t& w : words)
        w = 0;
}

bool FastBitArray::AnyBitSet() const
{
    for (uint64_t w : words)
        if (w)
            return true;
    return false;
}

int FastBitArray::CountSetBits() const
{
    int count = 0;
    for (uint64_t w : words)
        count += __builtin_popcountll(w);
    return count;
}

int FastBitArray::GetFirstSetBit() const
{
    // The zero test is needed as well as quick: the count of trailing zeros is undefined for 0.
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i])
            return static_cast<int>(i * 64) + __builtin_ctzll(words[i]);
    return -1;
}

int FastBitArray::GetLastSetBit() const
{
    // Comparing before the decrement lets the unsigned index reach 0 and then stop.
    for (size_t i = words.size(); i-- > 0;)
        if (words[i])
            return static_cast<int>(i * 64) + 63 - __builtin_clzll(words[i]);
    return -1;
}

std::vector<int> FastBitArray::GetSetBits() const
{
    std::vector<int> bits;
    for (size_t i = 0; i < words.size(); ++i) {
        uint64_t w = words[i];
        while (w) {
            bits.push_back(static_cast<int>(i * 64) + __builtin_ctzll(w));
            // Drops the lowest set bit: 0b1100 yields 2, then 0b1000 yields 3, so the list is
            // ascending.
            w &= w - 1;
        }
    }
    return bits;
}

} // namespace ostra
