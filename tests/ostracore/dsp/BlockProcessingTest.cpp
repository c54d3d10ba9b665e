// The block forms of the band-limiting building blocks must do what the
// sample-by-sample forms do: same state carried from block to block, same
// handling of samples outside the block.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/BandLimitFilter.h"
#include "dsp/BandLimitedSteps.h"
#include "dsp/DelayLine.h"
#include "dsp/TwoPoleFilter.h"
#include "system/RenderBlock.h"

namespace oc {
namespace {

constexpr float kRate = 48000.0f;

// A deterministic signal with steps, a tone and a slow drift.
std::vector<float> TestSignal(int n)
{
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = ((i / 37) % 2 ? 0.6f : -0.4f) + 0.3f * std::sin(0.05f * i) + 1e-4f * i;
    return x;
}

TEST(BandLimitedStepsBlocks, SmoothRunMatchesOneSampleAtATime)
{
    constexpr int kFrames = 32;
    // Runs inside the block, and runs that start before it or end past it
    // (those samples land on the nearest end of the block).
    const int firsts[] = {0, 5, -3, 20, 40, -50};
    for (int first : firsts) {
        BandLimitedSteps single(kFrames), run(kFrames);
        std::vector<float> deltas(20);
        for (size_t k = 0; k < deltas.size(); ++k)
            deltas[k] = 0.01f * static_cast<float>(k + 1);
        for (size_t k = 0; k < deltas.size(); ++k)
            single.AddSmooth(first + static_cast<int>(k), deltas[k]);
        run.AddSmoothRun(first, deltas.data(), static_cast<int>(deltas.size()));
        for (int block = 0; block < 2; ++block) {
            float a[kFrames], b[kFrames];
            single.Read(a, kFrames);
            run.Read(b, kFrames);
            for (int i = 0; i < kFrames; ++i)
                ASSERT_EQ(a[i], b[i]) << "first " << first << " block " << block << " sample " << i;
        }
    }
}

struct FilterCase {
    const char* name;
    float trebleFrequency, highPass;
};

void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

class BandLimitFilterBlocks : public ::testing::TestWithParam<FilterCase> {};

TEST_P(BandLimitFilterBlocks, BlockMatchesOneSampleAtATime)
{
    BandLimitSettings settings;
    settings.trebleAttenuation = 0.3f;
    settings.trebleFrequency = GetParam().trebleFrequency;
    settings.highPassFrequency = GetParam().highPass;
    BandLimitFilter single, block;
    single.Configure(settings, kRate);
    block.Configure(settings, kRate);
    auto x = TestSignal(32 * 40);
    std::vector<float> expected(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        expected[i] = single.Process(x[i]);
    // Uneven block lengths, as when a frame is split.
    for (size_t done = 0; done < x.size();) {
        const int n = static_cast<int>(std::min<size_t>(done % 3 == 0 ? 32 : 17, x.size() - done));
        block.ProcessBlock(x.data() + done, n);
        done += static_cast<size_t>(n);
    }
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(x[i], expected[i], 1e-5) << i;
    EXPECT_EQ(block.IsRinging(), single.IsRinging());
}

// The block form's sums, one sample at a time with the flush at every
// sample: the treble shelf rearranged (so not the bits of Process), the bass
// cut as Process has it.
struct BlockFormReference {
    float keep, take, dry, wet, pole;
    bool treble, bass;
    float low = 0.0f, in = 0.0f, out = 0.0f;

    BlockFormReference(const BandLimitSettings& s, float rate)
    {
        treble = s.trebleFrequency > 0.0f && s.trebleFrequency < rate * 0.5f;
        take = treble ? 1.0f - std::exp(-6.28318530718f * s.trebleFrequency / rate) : 0.0f;
        keep = 1.0f - take;
        dry = treble ? s.trebleAttenuation : 1.0f;
        wet = 1.0f - dry;
        bass = s.highPassFrequency > 0.0f;
        pole = bass ? std::exp(-6.28318530718f * s.highPassFrequency / rate) : 0.0f;
    }
    float Process(float x)
    {
        if (treble) {
            low = keep * low + take * x;
            x = wet * low + dry * x;
        }
        if (bass) {
            const float y = x - in + pole * out;
            in = x;
            out = (y < 1e-20f && y > -1e-20f) ? 0.0f : y;
            x = out;
        }
        return x;
    }
};

// As a sound dies away the bass cut's output falls into the range its flush
// turns into +0 (below 1e-20, denormals, -0), block after block: the block
// form must give the same bits there as well as in loud passages.
TEST_P(BandLimitFilterBlocks, BlockKeepsTheBitsAsTheSoundDiesAway)
{
    struct Signal {
        const char* name;
        float (*at)(int i);
    };
    const Signal signals[] = {
        {"step then silence", [](int i) { return i < 100 ? 0.8f : 0.0f; }},
        {"falling step then silence", [](int i) { return i < 100 ? -0.8f : -0.0f; }},
        {"tiny alternating", [](int i) { return (i % 2 ? 1e-21f : -1e-21f) * static_cast<float>(i % 7); }},
        {"denormals and signed zeros", [](int i) { return (i % 3 == 0 ? -0.0f : 1e-40f) * (i % 5 == 0 ? -1.0f : 1.0f); }},
        {"tone into silence", [](int i) { return i < 3000 ? 0.5f * std::sin(0.01f * i) : 0.0f; }},
    };
    BandLimitSettings settings;
    settings.trebleAttenuation = 0.3f;
    settings.trebleFrequency = GetParam().trebleFrequency;
    settings.highPassFrequency = GetParam().highPass;
    // Render blocks through the form of any length, or through the one for
    // a whole render block.
    for (bool whole : {false, true}) {
        for (const Signal& signal : signals) {
            BlockFormReference single(settings, kRate);
            BandLimitFilter block;
            block.Configure(settings, kRate);
            // Long enough for a 40 Hz cut to ring down past 1e-20 from full scale.
            std::vector<float> x(20000);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = signal.at(static_cast<int>(i));
            std::vector<float> expected(x.size());
            for (size_t i = 0; i < x.size(); ++i)
                expected[i] = single.Process(x[i]);
            // Blocks shorter and longer than the filter's pieces.
            const int lengths[] = {32, 17, 150, 1, 64, 65};
            for (size_t done = 0, l = 0; done < x.size(); ++l) {
                const int n =
                    static_cast<int>(std::min<size_t>(static_cast<size_t>(lengths[l % 6]), x.size() - done));
                if (whole && n == kBlockFrames)
                    block.ProcessWholeBlock(x.data() + done);
                else
                    block.ProcessBlock(x.data() + done, n);
                done += static_cast<size_t>(n);
            }
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(std::bit_cast<uint32_t>(x[i]), std::bit_cast<uint32_t>(expected[i]))
                    << signal.name << (whole ? " (whole blocks)" : "") << ", sample " << i << ": " << x[i]
                    << " against " << expected[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, BandLimitFilterBlocks, ::testing::Values(
    FilterCase{"Neither", 48000.0f, 0.0f},
    FilterCase{"TrebleOnly", 8000.0f, 0.0f},
    FilterCase{"BassOnly", 48000.0f, 40.0f},
    FilterCase{"Both", 8000.0f, 40.0f}),
    [](const auto& info) { return info.param.name; });

TEST(TwoPoleFilterBlocks, BlockMatchesOneSampleAtATime)
{
    for (auto kind : {TwoPoleFilter::Kind::LowPass, TwoPoleFilter::Kind::HighPass}) {
        TwoPoleFilter single, block;
        single.Configure(kind, 1000.0, kRate);
        block.Configure(kind, 1000.0, kRate);
        auto x = TestSignal(32 * 20);
        std::vector<float> expected(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            expected[i] = single.Process(x[i]);
        for (size_t done = 0; done < x.size(); done += 32)
            block.ProcessBlock(x.data() + done, 32);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(x[i], expected[i], 1e-6) << i;
    }
}

// Stepping through a block inside another loop, then ending the block,
// gives exactly ProcessBlock's samples and states.
TEST(TwoPoleFilterBlocks, SteppedBlockMatchesProcessBlock)
{
    for (auto kind : {TwoPoleFilter::Kind::LowPass, TwoPoleFilter::Kind::HighPass}) {
        TwoPoleFilter block, stepped;
        block.Configure(kind, 16.0, kRate);
        stepped.Configure(kind, 16.0, kRate);
        auto expected = TestSignal(32 * 20);
        auto actual = expected;
        for (size_t done = 0; done < expected.size(); done += 32) {
            block.ProcessBlock(expected.data() + done, 32);
            for (size_t i = done; i < done + 32; ++i)
                actual[i] = stepped.Step(actual[i]);
            stepped.EndBlock();
        }
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << i;
    }
}

} // namespace
} // namespace oc

// A step placed beyond the block being read is kept for the next block
// rather than lost when the block's buffer is recycled.
TEST(BandLimitedSteps, StepsAheadOfTheBlockCarryOver)
{
    oc::BandLimitedSteps ahead(256), inBlock(256);
    ahead.AddStep(100.25, 1.0f);
    float first[32], second[128];
    ahead.Read(first, 32);
    ahead.Read(second, 128); // the step now lies at 68.25 of this block

    inBlock.AddStep(100.25, 1.0f);
    float reference[160];
    inBlock.Read(reference, 160);

    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ(first[i], reference[i]);
    for (int i = 0; i < 128; ++i)
        EXPECT_FLOAT_EQ(second[i], reference[32 + i]) << i;
    EXPECT_NEAR(second[127], 1.0f, 1e-6);
}

// Steps drawn over a whole long block and taken in pieces of many lengths,
// as changes (the shared chip output's way) or as levels: each piece moves
// what lies beyond it to the start of the next, whether it reaches far into
// the buffer or not, by small shifts and large.
TEST(BandLimitedSteps, PiecesOfAnyLengthCarryTheRestOver)
{
    const std::vector<std::vector<int>> pieceLengths = {
        {1, 7, 8, 9, 31, 32, 33, 64, 71}, {150, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 6}, {256}, {200, 56}, {177, 79},
        {90, 90, 76}, {32, 32, 32, 32, 32, 32, 32, 32},
    };
    auto drawn = [] {
        oc::BandLimitedSteps steps(256);
        for (int k = 0; k < 40; ++k)
            steps.AddStep(0.37 + 6.31 * k, (k % 3 ? 0.25f : -0.4f) * (1.0f + 0.01f * k));
        return steps;
    };
    oc::BandLimitedSteps whole = drawn();
    const std::vector<float> changes(whole.Changes(), whole.Changes() + 256);
    std::vector<float> levels(256);
    whole.Read(levels.data(), 256);
    for (const std::vector<int>& lengths : pieceLengths) {
        oc::BandLimitedSteps byChanges = drawn(), byLevels = drawn();
        std::vector<float> changed, read;
        for (int n : lengths) {
            changed.insert(changed.end(), byChanges.Changes(), byChanges.Changes() + n);
            byChanges.Advance(n);
            std::vector<float> piece(static_cast<size_t>(n));
            byLevels.Read(piece.data(), n);
            read.insert(read.end(), piece.begin(), piece.end());
        }
        ASSERT_EQ(changed.size(), changes.size());
        for (size_t i = 0; i < changed.size(); ++i) {
            ASSERT_EQ(changed[i], changes[i]) << "pieces from " << lengths.front() << ", change " << i;
            ASSERT_NEAR(read[i], levels[i], 1e-6) << "pieces from " << lengths.front() << ", sample " << i;
        }
    }
}

namespace oc {
namespace {

// Runs of reads and writes across the wrap of the circular buffer match one
// sample at a time, for runs shorter than, equal to and longer than it.
TEST(DelayLineBlocks, RunsMatchOneSampleAtATime)
{
    constexpr int kDelay = 12; // a buffer of 16
    const std::vector<float> x = TestSignal(200);
    for (int runLength : {1, 5, 12, 16, 40}) {
        DelayLine single(kDelay), run(kDelay);
        for (size_t done = 0; done + static_cast<size_t>(runLength) <= x.size(); done += static_cast<size_t>(runLength)) {
            std::vector<float> expected, got(static_cast<size_t>(runLength));
            for (int i = 0; i < runLength; ++i) {
                expected.push_back(single.Read(kDelay - 1));
                single.Write(x[done + static_cast<size_t>(i)]);
            }
            if (runLength <= kDelay) {
                run.ReadAhead(kDelay, got.data(), runLength);
                EXPECT_EQ(got, expected) << "run " << runLength << " at " << done;
            }
            run.WriteRun(x.data() + done, runLength);
            for (int d = 0; d <= kDelay; ++d)
                ASSERT_EQ(run.Read(d), single.Read(d)) << "run " << runLength << " at " << done << " delay " << d;
        }
    }
}

// In-place runs of a block, the delay effect's usual ones, start on cache
// lines from the first write on, across the wrap; so do reads back a
// multiple of a block, since both run in vectors that must not straddle two
// lines.
TEST(DelayLineBlocks, BlockRunsStartOnCacheLines)
{
    constexpr int kBlock = 32, kDelay = 7200;
    DelayLine line(48002); // a buffer of 65536
    auto onLine = [](const float* p) { return reinterpret_cast<uintptr_t>(p) % 64 == 0; };
    for (int block = 0; block < 65536 / kBlock + 3; ++block) {
        ASSERT_TRUE(onLine(line.WriteSpan())) << "block " << block;
        ASSERT_TRUE(onLine(line.AheadSpan(kDelay))) << "block " << block;
        ASSERT_GE(line.WriteRoom(), kBlock);
        ASSERT_GE(line.AheadRoom(kDelay), kBlock);
        line.Commit(kBlock);
    }
}

} // namespace
} // namespace oc
