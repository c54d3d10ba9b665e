#pragma once
// Growable bit set in 64-bit words, lowest bit first. Bits beyond the size in
// the last word are kept 0.
#include <cstdint>
#include <vector>

namespace ostra {

class FastBitArray {
public:
    FastBitArray() = default;
    explicit FastBitArray(int bitCount) { Resize(bitCount); }

    void Resize(int bitCount);
    int WordCount() const { return static_cast<int>(words.size()); }

    void Set(int bit, bool value);
    bool Get(int bit) const;
    bool operator[](int bit) const { return Get(bit); }

    void Clear();
    bool AnyBitSet() const;
    int CountSetBits() const;
    int GetFirstSetBit() const;
    int GetLastSetBit() const;
    std::vector<int> GetSetBits() const;

    template <class Buffer>
    void Serialize(Buffer& buffer)
    {
        buffer.Serialize(words);
    }

    std::vector<uint64_t> words;

private:
    int bitCount_ = 0;
};

} // namespace ostra
