// Filtering a level's changes must give what filtering the level gives,
// whatever the settings and however the samples are cut into blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/BandLimitFilter.h"
#include "dsp/BandLimitFilterOfChanges.h"

namespace oc {
namespace {

constexpr float kRate = 48000.0f;

// Jumps to levels in -1..1 at uneven spacing, with a slow ramp between
// them: the changes of a level that stays within about 2.
std::vector<float> Changes(int n)
{
    std::vector<float> d(static_cast<size_t>(n), 0.0f);
    uint32_t state = 12345u;
    float jumpLevel = 0.0f;
    for (int i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        if (state % 7 == 0) {
            const float next = static_cast<float>(static_cast<int>(state >> 24) - 128) / 128.0f;
            d[static_cast<size_t>(i)] = next - jumpLevel;
            jumpLevel = next;
        }
        d[static_cast<size_t>(i)] += (i / 500) % 2 ? 2e-3f : -2e-3f;
    }
    return d;
}

TEST(BandLimitFilterOfChanges, MatchesTheFilteredLevelAcrossSettingsAndBlockLengths)
{
    struct Case {
        const char* name;
        BandLimitSettings settings;
        int block;
    };
    const Case cases[] = {
        {"treble and bass, blocks of 32", {0.56f, 14000.0f, 16.0f, true}, 32},
        {"treble and bass, blocks of 7", {0.56f, 14000.0f, 16.0f, true}, 7},
        {"low treble, strong bass cut, blocks of 13", {0.2f, 3000.0f, 200.0f, true}, 13},
        {"bass cut only, blocks of 64", {1.0f, 0.0f, 16.0f, true}, 64},
    };
    const std::vector<float> changes = Changes(6000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BandLimitFilter levelFilter;
        levelFilter.Configure(c.settings, kRate);
        BandLimitFilterOfChanges changeFilter;
        changeFilter.Configure(c.settings, kRate);
        double level = 0.0;
        float worst = 0.0f, loudest = 0.0f;
        std::vector<float> out(static_cast<size_t>(c.block));
        for (size_t start = 0; start + static_cast<size_t>(c.block) <= changes.size();
             start += static_cast<size_t>(c.block)) {
            changeFilter.Process(changes.data() + start, out.data(), c.block);
            for (int i = 0; i < c.block; ++i) {
                level += changes[start + static_cast<size_t>(i)];
                const float expected = levelFilter.Process(static_cast<float>(level));
                worst = std::max(worst, std::fabs(out[static_cast<size_t>(i)] - expected));
                loudest = std::max(loudest, std::fabs(expected));
            }
        }
        EXPECT_GT(loudest, 0.5f);
        EXPECT_LT(worst, 4e-6f); // a few units in the last place of a level near 2
    }
}

TEST(BandLimitFilterOfChanges, RestsAgainOnceTheChangesStop)
{
    BandLimitFilterOfChanges filter;
    filter.Configure({0.56f, 14000.0f, 16.0f, true}, kRate);
    std::vector<float> block(32, 0.0f), out(32);
    block[3] = 1.0f;
    filter.Process(block.data(), out.data(), 32);
    EXPECT_FALSE(filter.Resting());
    block[3] = 0.0f;
    // The bass cut lets a held step decay; flushed below 1e-20, the filter rests.
    int blocks = 0;
    while (!filter.Resting() && blocks < 100000) {
        filter.Process(block.data(), out.data(), 32);
        ++blocks;
    }
    EXPECT_TRUE(filter.Resting());
    EXPECT_GT(blocks, 10);
}

} // namespace
} // namespace oc
