/*
 * These tests fix the behaviour of a resizable bit set stored in 64-bit words. Bit i lives in word
 * i / 64 at position i % 64, and bits past the size must stay zero, because counting, searching
 * and serializing work on the stored words. Access outside the size throws, while searches on an
 * empty set return -1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/FastBitArray.h"

using ostra::FastBitArray;

TEST(FastBitArray, ShrinkingClearsBitsBeyondTheNewSize)
{
    FastBitArray bits(70);
    for (int i = 0; i < 70; ++i)
        bits.Set(i, true);
    bits.Resize(65);
    // 70 bits and 65 bits both need two words, so shrinking drops no word and the extra bits have
    // to be masked off inside the second one. Only bit 64 remains there, as its lowest bit, which
    // gives the value 1.
    EXPECT_EQ(bits.WordCount(), 2);
    EXPECT_EQ(bits.words[1], 1u); // bits 65..127 of the second word are clear
    EXPECT_EQ(bits.CountSetBits(), 65);
    EXPECT_EQ(bits.GetLastSetBit(), 64);
    EXPECT_EQ(bits.GetFirstSetBit(), 0);

    // Growing again does not bring the cleared bits back.
    bits.Resize(128);
    EXPECT_FALSE(bits.Get(65));
    EXPECT_FALSE(bits.Get(127));
    EXPECT_TRUE(bits.Get(64));
}

TEST(FastBitArray, ResizeToZeroLeavesAnEmptySet)
{
    FastBitArray bits(10);
    bits.Set(3, true);
    bits.Resize(0);
    EXPECT_EQ(bits.WordCount(), 0);
    EXPECT_FALSE(bits.AnyBitSet());
    EXPECT_EQ(bits.GetFirstSetBit(), -1);
    EXPECT_EQ(bits.GetLastSetBit(), -1);
    EXPECT_TRUE(bits.GetSetBits().empty());
    EXPECT_THROW(bits.Get(0), std::out_of_range);
    EXPECT_THROW(bits.Set(0, true), std::out_of_range);
}

TEST(FastBitArray, SetBitsAreListedInOrder)
{
    FastBitArray bits(200);
    // 63 and 64 sit on either side of a word boundary, and 199 is the last valid index.
    for (int i : {3, 63, 64, 130, 199})
        bits.Set(i, true);
    // Clearing 64 must leave its neighbour 63 in the previous word alone.
    bits.Set(64, false);
    EXPECT_EQ(bits.GetSetBits(), (std::vector<int>{3, 63, 130, 199}));
    EXPECT_EQ(bits.CountSetBits(), 4);
    EXPECT_TRUE(bits[130]);
    EXPECT_FALSE(bits[131]);
    EXPECT_THROW(bits.Get(-1), std::out_of_range);
    bits.Clear();
    EXPECT_FALSE(bits.AnyBitSet());
}

namespace {

// Stands in for the project buffer: records the word array it is handed.
struct RecordingBuffer {
    std::vector<uint64_t> seen;
    void Serialize(std::vector<uint64_t>& words) { seen = words; }
};

} // namespace

TEST(FastBitArray, SerializesItsWords)
{
    FastBitArray bits(100);
    bits.Set(0, true);
    bits.Set(99, true);
    RecordingBuffer buffer;
    bits.Serialize(buffer);
    // 100 bits take two words. Bit 0 is the lowest bit of the first, and bit 99 is bit 99 - 64 =
    // 35 of the second.
    EXPECT_EQ(buffer.seen, (std::vector<uint64_t>{1u, uint64_t{1} << 35}));
}
