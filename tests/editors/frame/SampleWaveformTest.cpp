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

// A view: columns, the sample at column 0 and samples per column.
struct View {
    int32_t width;
    double firstSample;
    double samplesPerColumn;
};

class SampleWaveformTest : public ::testing::Test {
protected:
    static constexpr int32_t rate = 48000;

    void SetUp() override
    {
        sample = project.CreateSample("Noise", std::make_unique<PcmFloatSampleData>(true, rate, pcm, std::nullopt),
                                      "", "");
        window.Graphics().BeginFrame(1000, 800);
    }

    float ColumnToTime(const View& view, int32_t x) const
    {
        return float((view.firstSample + double(x) * view.samplesPerColumn) / rate);
    }

    std::vector<WaveformPoint> Draw(const View& view)
    {
        std::vector<WaveformPoint> drawn;
        auto columnToTime = [&](int32_t x, bool) { return ColumnToTime(view, x); };
        auto sampleToColumn = [&](int32_t index, bool) {
            drawn.push_back({index, 0.0f});
            return float(index);
        };
        auto valueToRow = [&](float value) {
            drawn.back().value = value;
            return value;
        };
        EditorUtils::RenderSampleWaveform(window.Graphics().DefaultCommandList(), *sample, cache, 1.0f,
                                          Color(255, 255, 255), false, 0, view.width, columnToTime, sampleToColumn,
                                          valueToRow);
        return drawn;
    }

    void ExpectScannedBands(const View& view, const char* when)
    {
        std::vector<int32_t> edges;
        for (int32_t x = 0; x <= view.width; ++x) {
            const double position = double(rate) * double(ColumnToTime(view, x));
            edges.push_back(int32_t(std::clamp(std::floor(position), 0.0, double(pcm.size() - 1))));
        }
        const std::vector<WaveformPoint> drawn = Draw(view), want = ScannedBands(pcm, edges);
        ASSERT_EQ(drawn.size(), want.size()) << when << " " << view.width;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(drawn[i].index, want[i].index) << when << " " << view.width << " point " << i;
            ASSERT_EQ(std::signbit(drawn[i].value), std::signbit(want[i].value)) << when << " point " << i;
            ASSERT_EQ(drawn[i].value, want[i].value) << when << " " << view.width << " point " << i;
        }
    }

    std::vector<float> pcm = TiedNoise((1 << 20) + 333);
    Project project{true};
    Sample* sample = nullptr;
    SamplePcmDataCache cache;
    FakeWindow window;
};

// Long bands (the pyramid's prefetching walk), short ones, and a view that
// starts inside the data and runs past its end.
const View views[] = {View{1300, 0.0, double((1 << 20) + 333) / 1300}, View{997, 12345.5, 37.3},
                      View{640, 900000.25, 311.7}};

TEST_F(SampleWaveformTest, EachBandDrawsTheExtremesAScanOfItFindsWithTheirSignedValues)
{
    for (const View& view : views)
        ExpectScannedBands(view, "first");
}

TEST_F(SampleWaveformTest, ARedrawReusesTheBandsOnlyWhileTheViewAndTheDataStay)
{
    // Back and forth between views, redrawing each: every frame is what a
    // scan finds, never the points of the view before.
    for (const View& view : {views[0], views[2], views[2], views[0], views[1], views[0]})
        ExpectScannedBands(view, "switch");

    // New data of the same length under the same view.
    std::reverse(pcm.begin(), pcm.end());
    sample->SourceData()->SetFromPcmData(pcm, nullptr, 0.0f, -1);
    sample->IncrementSourceVersion();
    ExpectScannedBands(views[0], "new data");

    // A view one column narrower shares all but its last edges with the one before.
    View narrower = views[0];
    narrower.width -= 1;
    ExpectScannedBands(narrower, "narrower");
}

} // namespace
} // namespace ostra
