/*
 * Draws one channel of a sample as a line over the editor's columns. When more samples than
 * columns are visible, the columns become band edges and each band is reduced to at most two
 * points through the min/max pyramid; otherwise each visible sample is a vertex. Bands keep sample
 * indices and values, which are mapped to columns and rows only when drawn, so a change of the
 * value axis alone can reuse them.
 */
#include <algorithm>
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/PcmMinMaxPyramid.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "editors/frame/SampleWaveformBands.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"

namespace ostra {

namespace {

// Each band [edge, next edge) draws its lowest and highest sample in the
// order they lie, or its one sample. The pyramid's values are the samples'
// own, so the extremes deep inside a long band are never fetched from
// memory. Bands are asked for in order, so the memory of the band a few
// edges on is requested while this one is answered; short bands lie close
// together and are in the cache already.
void FindBandExtremes(const PcmMinMaxPyramid& pyramid, const std::vector<float>& pcm,
                      const std::vector<int32_t>& edges, bool prefetch, SampleWaveformBands& bands)
{
    constexpr size_t edgesAhead = 4;
    const int32_t count = int32_t(pcm.size());
    bands.Start(edges);
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        if (prefetch && band + edgesAhead < edges.size())
            pyramid.Prefetch(edges[band + edgesAhead]);
        // Edges clamped to the same sample would leave an empty band; it still gets the sample at
        // its start.
        const int32_t begin = edges[band], end = std::max(begin + 1, edges[band + 1]);
        if (end - begin == 1) {
            bands.Add(begin, pcm[size_t(begin)]);
            continue;
        }
        const PcmExtremes e = pyramid.MinMax(begin, std::min(end, count) - 1);
        // With the highest sample at 120 and the lowest at 180, the point at 120 goes first, so
        // the line never runs backwards inside a band.
        const bool minFirst = e.minIndex <= e.maxIndex;
        bands.Add(minFirst ? e.minIndex : e.maxIndex, minFirst ? e.minValue : e.maxValue);
        if (e.minIndex != e.maxIndex)
            bands.Add(minFirst ? e.maxIndex : e.minIndex, minFirst ? e.maxValue : e.minValue);
    }
}

} // namespace

// Gives the smallest step with (width / step) * 8 below 65536: 8191 columns keep step 1, while
// 10000 need step 2, as 5000 * 8 = 40000.
int32_t EditorUtils::WaveformColumnStep(int32_t width)
{
    int32_t step = 1;
    while ((width / step) * 8 >= 65536)
        ++step;
    return step;
}

void EditorUtils::RenderSampleWaveform(CommandList& c, const Sample& sample, SamplePcmDataCache& cache,
                                       float dpiScaling, Color color, bool target, int32_t channel, int32_t width,
                                       const ColumnToTime& columnToTime, const SampleToColumn& sampleToColumn,
                                       const ValueToRow& valueToRow)
{
    cache.ConditionalUpdate(sample, channel);
    const std::vector<float>* pcm = target ? cache.TargetPcmData() : cache.SourcePcmData();
    const PcmMinMaxPyramid& pyramid = target ? cache.TargetPyramid() : cache.SourcePyramid();
    const SampleData* data = target ? sample.TargetData() : sample.SourceData();
    // An empty array must leave here, since the clamp below would get an upper bound of -1, under
    // its lower one.
    if (!pcm || pcm->empty() || !data)
        return;
    const int32_t count = int32_t(pcm->size());
    const double rate = double(data->SampleRate());
    auto sampleAt = [&](int32_t column, bool ceil) {
        const double position = rate * double(columnToTime(column, target));
        // The clamp comes before the cast, because a double outside the range of int32_t has no
        // defined conversion.
        return int32_t(std::clamp(ceil ? std::ceil(position) : std::floor(position), 0.0, double(count - 1)));
    };
    const int32_t first = sampleAt(0, false);
    // Rounding down at the left and up at the right takes in the samples around both borders, so
    // the line reaches the edges of the view.
    const int32_t last = sampleAt(width, true);
    const int32_t visible = last - first + 1;
    tempGeometryArray.clear();
    auto appendPoint = [&](int32_t index, float value) {
        tempGeometryArray.push_back(sampleToColumn(index, target));
        tempGeometryArray.push_back(valueToRow(value));
    };
    if (visible > width) {
        const int32_t step = WaveformColumnStep(width);
        std::vector<int32_t>& edges = tempBandEdges;
        edges.clear();
        for (int32_t x = 0; x < width; x += step)
            edges.push_back(x == 0 ? first : sampleAt(x, false));
        // The closing edge is the first multiple of step at or past width: width 10001 with step 2
        // has 5001 starts and closes at 10002.
        edges.push_back(sampleAt(int32_t(edges.size()) * step, false));
        SampleWaveformBands& bands = target ? cache.TargetBands() : cache.SourceBands();
        if (!bands.Holds(edges))
            FindBandExtremes(pyramid, *pcm, edges, visible / width > 256, bands);
        tempGeometryArray.reserve(2 * bands.Points().size());
        for (const SampleWaveformBands::Point& point : bands.Points())
            appendPoint(point.index, point.value);
    } else {
        for (int32_t i = first; i <= last; ++i)
            appendPoint(i, (*pcm)[size_t(i)]);
    }
    // A line needs two points, which are four floats.
    if (tempGeometryArray.size() >= 4)
        c.DrawLine(tempGeometryArray, color, 2, true);
    const int32_t r = DpiScaling::ScaleCustom(3.0f, dpiScaling);
    // Squares appear only when samples lie far enough apart: with r = 3 and width 700 the limit is
    // 100, so 99 visible samples get them and 100 do not.
    if (visible < width / (2 * r + 1)) {
        for (int32_t i = first; i <= last; ++i) {
            const float x = sampleToColumn(i, target), y = valueToRow((*pcm)[size_t(i)]);
            c.FillRectangle(x - float(r), y - float(r), x + float(r), y + float(r), color);
        }
    }
}

} // namespace ostra
