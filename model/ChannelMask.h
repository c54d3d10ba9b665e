#pragma once
// The set of enabled channel indices handed to players and exporters.
// Minimal so far: set, clear and test bits.
#include <cstdint>
#include <vector>

namespace ostra {

class ChannelMask {
public:
    explicit ChannelMask(int count = 0) : bits_(size_t(count), false) {}

    int Count() const { return int(bits_.size()); }
    bool Get(int index) const { return index >= 0 && index < Count() && bits_[index]; }
    void Set(int index, bool value) { bits_.at(size_t(index)) = value; }
    void SetAll(bool value) { bits_.assign(bits_.size(), value); }

private:
    std::vector<bool> bits_;
};

} // namespace ostra
