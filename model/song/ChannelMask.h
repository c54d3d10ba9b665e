#pragma once
// The set of enabled channel indices handed to players and exporters, copied
// by value into each. Bit i stands for the channel at index i of the song's
// channel list. The value holds 2048 bits, but operations on all channels at
// once (SetAll, the solo operations) cover the first 256 only.
#include <array>
#include <cstdint>
#include <stdexcept>

namespace ostra {

class ChannelMask {
public:
    static constexpr int NumBitsPerULong = 64;
    static constexpr int NumULongs = 4;
    static constexpr int NumBits = 2048;

    explicit ChannelMask(bool all = false) { SetAll(all); }
    // All clear. The count of older callers names a capacity the mask
    // always has.
    explicit ChannelMask(int /*count*/) : ChannelMask(false) {}

    void SetAll(bool value)
    {
        for (int i = 0; i < NumULongs; ++i)
            words_[size_t(i)] = value ? ~uint64_t(0) : 0;
    }
    bool Get(int index) const { return (words_[Word(index)] >> (index % NumBitsPerULong)) & 1; }
    // The word that holds the index's bit, and that bit, for a reader that
    // looks at one index again and again: Get(index) is
    // (WordOf(index) & BitOf(index)) != 0.
    const uint64_t& WordOf(int index) const { return words_[Word(index)]; }
    static uint64_t BitOf(int index) { return uint64_t(1) << (index % NumBitsPerULong); }
    void Set(int index, bool value)
    {
        const uint64_t bit = uint64_t(1) << (index % NumBitsPerULong);
        uint64_t& word = words_[Word(index)];
        word = value ? (word | bit) : (word & ~bit);
    }
    void Toggle(int index) { Set(index, !Get(index)); }
    void Solo(int index)
    {
        SetAll(false);
        Set(index, true);
    }
    void GetChannelState(int index, bool& self, bool& others) const
    {
        self = Get(index);
        others = false;
        for (int i = 0; i < NumULongs * NumBitsPerULong && !others; ++i)
            others = i != index && Get(i);
    }
    bool IsSolo(int index) const
    {
        bool self, others;
        GetChannelState(index, self, others);
        return self && !others;
    }
    // Leaves solo (enables everything) when no other channel is on and
    // either this one is or `force` asks for it; otherwise solos it.
    void ToggleSolo(int index, bool force)
    {
        bool self, others;
        GetChannelState(index, self, others);
        if (!others && (self || force))
            SetAll(true);
        else
            Solo(index);
    }

private:
    static size_t Word(int index)
    {
        if (index < 0 || index >= NumBits)
            throw std::out_of_range("channel mask index");
        return size_t(index / NumBitsPerULong);
    }

    std::array<uint64_t, NumBits / NumBitsPerULong> words_{};
};

} // namespace ostra
