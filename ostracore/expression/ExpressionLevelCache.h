#pragma once
// Remembers a formula's output level per counter value when the level can
// only depend on a few low bits of the counter (see CounterBitsAffectingLevel):
// each value is computed once, then looked up. Changing x or the formula
// forgets every entry at once.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace oc {

class ExpressionLevelCache {
public:
    // Largest number of entries kept; formulas whose level depends on higher
    // counter bits are evaluated every time.
    static constexpr uint32_t kMaxEntries = 4096;

    // Allocates: call when the formula changes, never while rendering.
    void Prepare(uint32_t counterBits)
    {
        uint32_t span = counterBits;
        for (int s = 1; s < 32; s <<= 1)
            span |= span >> s;
        enabled_ = span < kMaxEntries;
        mask_ = span;
        levels_.assign(enabled_ ? span + 1 : 0, 0.0f);
        stamps_.assign(levels_.size(), 0);
        generation_ = 1;
    }
    void Forget()
    {
        if (++generation_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0u);
            generation_ = 1;
        }
    }

    // False when the formula's level depends on too many counter bits to
    // remember: every level is computed.
    bool Enabled() const { return enabled_; }

    // `compute(t)` gives the level at counter value t; the cache may call it
    // with t reduced to the bits that matter.
    template <typename Compute>
    float Level(uint32_t t, Compute&& compute)
    {
        if (!enabled_)
            return compute(t);
        const uint32_t slot = t & mask_;
        if (stamps_[slot] != generation_) {
            levels_[slot] = compute(slot);
            stamps_[slot] = generation_;
        }
        return levels_[slot];
    }

private:
    bool enabled_ = false;
    uint32_t mask_ = 0;
    uint32_t generation_ = 1;
    std::vector<float> levels_;
    std::vector<uint32_t> stamps_;
};

} // namespace oc
