// Loading float source data that a damaged file describes: the sampler
// reads as many frames from each channel as the data counts, so a loaded
// source has one or two channels of floats, and a stereo one equal lengths.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "model/base/Blob.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/samples/PcmFloatSampleData.h"

namespace ostra {
namespace {

struct StoredSource {
    const char* name;
    int32_t channels;
    std::shared_ptr<const Blob> left, right;
    // -1 when the load fails as damaged.
    int32_t keptFrames;
};

void PrintTo(const StoredSource& c, std::ostream* os)
{
    *os << c.name;
}

std::shared_ptr<const Blob> Floats(size_t count)
{
    return std::make_shared<const Blob>(std::vector<float>(count, 0.5f));
}

// The fields of a float source in their stored order.
std::vector<uint8_t> Store(const StoredSource& c)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    bool input = true;
    float rate = 22050.0f;
    int32_t channels = c.channels;
    int32_t loopPoint = -1;
    auto left = c.left;
    auto right = c.right;
    save.Serialize(input);
    save.Serialize(rate);
    save.Serialize(channels);
    save.Serialize(loopPoint);
    save.Serialize(left);
    save.Serialize(right);
    return save.GetBuffer();
}

class PcmFloatSourceLoad : public ::testing::TestWithParam<StoredSource> {};

TEST_P(PcmFloatSourceLoad, KeepsOnlyWhatTheSamplerCanRead)
{
    const StoredSource& c = GetParam();
    const auto bytes = Store(c);
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    PcmFloatSampleData data;
    if (c.keptFrames < 0) {
        EXPECT_THROW(data.Serialize(load), CorruptedDataError);
        return;
    }
    data.Serialize(load);
    EXPECT_EQ(data.NumChannels(), c.channels);
    EXPECT_EQ(data.NumSamples(), c.keptFrames);
    if (c.channels == 2) {
        EXPECT_EQ(data.GetPcmData(1)->size(), size_t(c.keptFrames));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PcmFloatSourceLoad,
    ::testing::Values(StoredSource{"Mono", 1, Floats(50), Blob::Empty(), 50},
                      StoredSource{"StereoOfEqualLengths", 2, Floats(50), Floats(50), 50},
                      StoredSource{"LongerLeftIsCut", 2, Floats(100), Floats(60), 60},
                      StoredSource{"LongerRightIsCut", 2, Floats(60), Floats(100), 60},
                      StoredSource{"StereoWithoutRight", 2, Floats(50), Blob::Empty(), 0},
                      StoredSource{"NoChannels", 0, Floats(10), Blob::Empty(), -1},
                      StoredSource{"ThreeChannels", 3, Floats(10), Floats(10), -1},
                      StoredSource{"BytesForFloats", 1, std::make_shared<const Blob>(std::vector<uint8_t>(40, 1)),
                                   Blob::Empty(), -1},
                      StoredSource{"ShortsOnTheRight", 2, Floats(10),
                                   std::make_shared<const Blob>(std::vector<int16_t>(10, 1)), -1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ostra
