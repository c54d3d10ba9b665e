#include <algorithm>
#include <cmath>

#include "editors/frame/EditorUtils.h"
#include "editors/frame/SamplePcmDataCache.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"

namespace ostra {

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
    if (!pcm || pcm->empty() || !data)
        return;
    const int32_t count = int32_t(pcm->size());
    const double rate = double(data->SampleRate());
    auto sampleAt = [&](int32_t column, bool ceil) {
        const double position = rate * double(columnToTime(column, target));
        return int32_t(std::clamp(ceil ? std::ceil(position) : std::floor(position), 0.0, double(count - 1)));
    };
    const int32_t first = sampleAt(0, false);
    const int32_t last = sampleAt(width, true);
    const int32_t visible = last - first + 1;
    tempGeometryArray.clear();
    auto appendPoint = [&](int32_t index, float value) {
        tempGeometryArray.push_back(sampleToColumn(index, target));
        tempGeometryArray.push_back(valueToRow(value));
    };
    auto append = [&](int32_t index) { appendPoint(index, (*pcm)[size_t(index)]); };
    if (visible > width) {
        const int32_t step = WaveformColumnStep(width);
        // Bands are asked for in order, so the memory a band a few columns
        // on reads is requested while this one is answered. Short bands lie
        // close together and are in the cache already. Each band edge is
        // worked out once, when it is prefetched, and kept until its band
        // is drawn.
        constexpr int32_t bandsAhead = 4;
        constexpr int32_t ringSize = 8;
        static_assert(ringSize > bandsAhead);
        int32_t edges[ringSize];
        const bool prefetch = visible / width > 256;
        tempGeometryArray.reserve(size_t(4 * (width / step + 1)));
        edges[0] = first;
        for (int32_t band = 1; band < bandsAhead; ++band)
            edges[band] = sampleAt(band * step, false);
        for (int32_t band = 0, x = 0; x < width; ++band, x += step) {
            const int32_t ahead = sampleAt(x + bandsAhead * step, false);
            edges[(band + bandsAhead) % ringSize] = ahead;
            if (prefetch)
                pyramid.Prefetch(ahead);
            const int32_t begin = edges[band % ringSize], next = edges[(band + 1) % ringSize];
            const int32_t end = std::max(begin + 1, next);
            if (end - begin == 1) {
                append(begin);
            } else {
                // The pyramid answers what a scan of the band would find, in a few steps.
                const PcmExtremes e = pyramid.MinMax(begin, std::min(end, count) - 1);
                // Its values are the samples' own, so the extremes deep inside
                // a long band are never fetched from memory.
                const bool minFirst = e.minIndex <= e.maxIndex;
                appendPoint(minFirst ? e.minIndex : e.maxIndex, minFirst ? e.minValue : e.maxValue);
                if (e.minIndex != e.maxIndex)
                    appendPoint(minFirst ? e.maxIndex : e.minIndex, minFirst ? e.maxValue : e.minValue);
            }
        }
    } else {
        for (int32_t i = first; i <= last; ++i)
            append(i);
    }
    if (tempGeometryArray.size() >= 4)
        c.DrawLine(tempGeometryArray, color, 2, true);
    const int32_t r = DpiScaling::ScaleCustom(3.0f, dpiScaling);
    if (visible < width / (2 * r + 1)) {
        for (int32_t i = first; i <= last; ++i) {
            const float x = sampleToColumn(i, target), y = valueToRow((*pcm)[size_t(i)]);
            c.FillRectangle(x - float(r), y - float(r), x + float(r), y + float(r), color);
        }
    }
}

} // namespace ostra
