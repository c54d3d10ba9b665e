#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "model/project/Project.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/samples/Sample.h"
#include "support/FakeWindow.h"

namespace ostra {
namespace {

using testing::FakeWindow;

struct WaveformPoint {
    int32_t index;
    float value;
    bool operator==(const WaveformPoint&) const = default;
};

// Few distinct levels, signed zeros among them: ties everywhere, so a point
// taken from the wrong one of two equal samples shows.
std::vector<float> TiedNoise(size_t count)
{
    std::mt19937 random(21);
    std::uniform_int_distribution<int> level(-6, 6);
    std::vector<float> pcm(count);
    for (float& v : pcm) {
        const int l = level(random);
        v = l == 0 ? (random() % 2 ? -0.0f : 0.0f) : float(l) / 6.0f;
    }
    return pcm;
}

// What each column band should draw, found by scanning it: its lowest and
// highest sample, first occurrences, in the order they lie.
std::vector<WaveformPoint> ScannedBands(const std::vector<float>& pcm, const std::vector<int32_t>& edges)
{
    std::vector<WaveformPoint> points;
    const int32_t count = int32_t(pcm.size());
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        const int32_t begin = edges[band], end = std::min(std::max(begin + 1, edges[band + 1]), count);
        int32_t low = begin, high = begin;
        for (int32_t i = begin + 1; i < end; ++i) {
            low = pcm[size_t(i)] < pcm[size_t(low)] ? i : low;
            high = pcm[size_t(i)] > pcm[size_t(high)] ? i : high;
        }
        points.push_back({std::min(low, high), pcm[size_t(std::min(low, high))]});
        if (low != high)
            points.push_back({std::max(low, high), pcm[size_t(std::max(low, high))]});
    }
    return points;
}

TEST(SampleWaveformTest, EachBandDrawsTheExtremesAScanOfItFindsWithTheirSignedValues)
{
    constexpr int32_t rate = 48000;
    const std::vector<float> pcm = TiedNoise((1 << 20) + 333);
    Project project{true};
    Sample* sample = project.CreateSample(
        "Noise", std::make_unique<PcmFloatSampleData>(true, rate, pcm, std::nullopt), "", "");
    SamplePcmDataCache cache;
    FakeWindow window;
    window.Graphics().BeginFrame(1000, 800);
    CommandList& c = window.Graphics().DefaultCommandList();

    // Long bands (the pyramid's prefetching walk), short ones, and a view
    // that starts inside the data and runs past its end.
    struct View {
        int32_t width;
        double firstSample;
        double samplesPerColumn;
    };
    for (const View view : {View{1300, 0.0, double(pcm.size()) / 1300}, View{997, 12345.5, 37.3},
                            View{640, 900000.25, 311.7}}) {
        auto columnToTime = [&](int32_t x, bool) {
            return float((view.firstSample + double(x) * view.samplesPerColumn) / rate);
        };
        std::vector<int32_t> edges;
        for (int32_t x = 0; x <= view.width; ++x) {
            const double position = double(rate) * double(columnToTime(x, false));
            edges.push_back(int32_t(std::clamp(std::floor(position), 0.0, double(pcm.size() - 1))));
        }
        std::vector<WaveformPoint> drawn;
        auto sampleToColumn = [&](int32_t index, bool) {
            drawn.push_back({index, 0.0f});
            return float(index);
        };
        auto valueToRow = [&](float value) {
            drawn.back().value = value;
            return value;
        };
        EditorUtils::RenderSampleWaveform(c, *sample, cache, 1.0f, Color(255, 255, 255), false, 0, view.width,
                                          columnToTime, sampleToColumn, valueToRow);
        const std::vector<WaveformPoint> want = ScannedBands(pcm, edges);
        ASSERT_EQ(drawn.size(), want.size()) << view.width;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(drawn[i].index, want[i].index) << view.width << " point " << i;
            ASSERT_EQ(std::signbit(drawn[i].value), std::signbit(want[i].value)) << view.width << " point " << i;
            ASSERT_EQ(drawn[i].value, want[i].value) << view.width << " point " << i;
        }
    }
}

} // namespace
} // namespace ostra
