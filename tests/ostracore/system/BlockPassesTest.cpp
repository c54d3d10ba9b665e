// Each metering pass must pass its block on as its kind says (added, copied
// as an addition to zeros, or copied bit for bit) and return the block's
// energy to the bit as the meter takes it from a block it reads itself:
// eight partial sums of squares in single precision, taken in the block's
// order, summed in double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "system/BlockPasses.h"
#include "system/Meter.h"
#include "system/RenderBlock.h"

namespace oc {
namespace {

uint32_t Bits(float x)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

uint64_t Bits(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The meter's energy of a block, one float and one double at a time.
double MeterEnergy(const float* stereo)
{
    float lanes[8] = {};
    for (int i = 0; i < block::kFloats; i += 8)
        for (int lane = 0; lane < 8; ++lane)
            lanes[lane] += stereo[i + lane] * stereo[i + lane];
    float halves[4];
    for (int lane = 0; lane < 4; ++lane)
        halves[lane] = lanes[lane] + lanes[lane + 4];
    return ((static_cast<double>(halves[0]) + halves[1]) + (static_cast<double>(halves[2]) + halves[3])) * 0.5;
}

// A meter fed the energy of a block reads as one that read the block itself.
TEST(BlockPasses, AMeterFedTheEnergyReadsAsOneThatReadTheBlock)
{
    StereoBlock in{};
    for (int i = 0; i < block::kFloats; ++i)
        in[i] = (i % 7 == 0 ? 40.0f : 0.01f) * std::sin(0.3f * i);
    Meter read(48000.0f, kBlockFrames), fed(48000.0f, kBlockFrames);
    read.AddBlock(in.data(), kBlockFrames);
    fed.AddBlockEnergy(MeterEnergy(in.data()));
    EXPECT_EQ(Bits(read.Rms()), Bits(fed.Rms()));
}

TEST(BlockPasses, PassTheBlockOnAndReturnTheMetersEnergy)
{
    struct Signal {
        const char* name;
        std::function<float(int)> sample;
    };
    // Values of very different sizes, so that the order of the sums shows.
    const Signal signals[] = {
        {"a tone", [](int i) { return 0.8f * std::sin(0.37f * i); }},
        {"sizes far apart", [](int i) { return (i % 5 == 0 ? 3000.0f : 1e-3f) * (i % 2 ? -1.0f : 1.0f); }},
        {"zeros of both signs", [](int i) { return i % 3 == 0 ? -0.0f : 0.0f; }},
        {"beyond full scale", [](int i) { return i == 41 ? -1.5f : 0.25f; }},
    };
    enum class Passing { Add, CopySum, Copy, CopySumInPlace };
    const Passing passings[] = {Passing::Add, Passing::CopySum, Passing::Copy, Passing::CopySumInPlace};
    for (const Signal& signal : signals)
        for (Passing passing : passings) {
            StereoBlock in{}, destination{};
            for (int i = 0; i < block::kFloats; ++i) {
                in[i] = signal.sample(i);
                destination[i] = i % 4 == 0 ? -0.0f : 0.5f * std::cos(0.11f * i);
            }
            const StereoBlock before = destination;
            double energy = 0.0;
            bool beyond = false;
            switch (passing) {
            case Passing::Add: energy = block::MeterAndAdd(in.data(), destination.data()); break;
            case Passing::CopySum: energy = block::MeterAndCopySum(in.data(), destination.data()); break;
            case Passing::Copy: energy = block::MeterAndCopy(in.data(), destination.data()); break;
            case Passing::CopySumInPlace:
                destination = in;
                beyond = block::MeterAndCopySumInPlaceExceeding(destination.data(), energy);
                EXPECT_EQ(beyond, block::ExceedsFullScale(in.data())) << signal.name;
                break;
            }
            const int kind = static_cast<int>(passing);
            EXPECT_EQ(Bits(energy), Bits(MeterEnergy(in.data()))) << signal.name << ", passing " << kind;
            for (int i = 0; i < block::kFloats; ++i) {
                const float expected = passing == Passing::Add  ? before[i] + in[i]
                                       : passing == Passing::Copy ? in[i]
                                                                  : in[i] + 0.0f;
                ASSERT_EQ(Bits(destination[i]), Bits(expected)) << signal.name << ", passing " << kind << ", float " << i;
            }
        }
}

} // namespace
} // namespace oc
