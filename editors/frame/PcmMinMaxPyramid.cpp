#include "editors/frame/PcmMinMaxPyramid.h"

#include <algorithm>

namespace ostra {

namespace {

constexpr int32_t Fanout = 1 << PcmMinMaxPyramid::BlockShift;

PcmExtremes ScanBlock(const float* values, int32_t first, int32_t count)
{
    PcmExtremes e{values[0], values[0], first, first};
    for (int32_t i = 1; i < count; ++i) {
        if (values[i] < e.minValue) {
            e.minValue = values[i];
            e.minIndex = first + i;
        }
        if (values[i] > e.maxValue) {
            e.maxValue = values[i];
            e.maxIndex = first + i;
        }
    }
    return e;
}

} // namespace

// Blocks are folded left to right and only a strictly lower or higher value
// replaces the extreme, so ties keep the first index, as a scan does.
void PcmMinMaxPyramid::Fold(PcmExtremes& into, const PcmExtremes& block)
{
    if (into.minIndex < 0) {
        into = block;
        return;
    }
    if (block.minValue < into.minValue) {
        into.minValue = block.minValue;
        into.minIndex = block.minIndex;
    }
    if (block.maxValue > into.maxValue) {
        into.maxValue = block.maxValue;
        into.maxIndex = block.maxIndex;
    }
}

void PcmMinMaxPyramid::Build(const std::vector<float>& pcm)
{
    data = &pcm;
    levels.clear();
    const int32_t count = int32_t(pcm.size());
    if (count < Fanout)
        return;
    // Only whole blocks are recorded: a partial tail is scanned by MinMax.
    std::vector<PcmExtremes> base(size_t(count / Fanout));
    for (size_t b = 0; b < base.size(); ++b)
        base[b] = ScanBlock(pcm.data() + b * Fanout, int32_t(b * Fanout), Fanout);
    levels.push_back(std::move(base));
    while (levels.back().size() >= size_t(Fanout)) {
        const std::vector<PcmExtremes>& finer = levels.back();
        std::vector<PcmExtremes> coarser(finer.size() / Fanout);
        for (size_t b = 0; b < coarser.size(); ++b)
            for (size_t k = 0; k < size_t(Fanout); ++k)
                Fold(coarser[b], finer[b * Fanout + k]);
        levels.push_back(std::move(coarser));
    }
}

PcmExtremes PcmMinMaxPyramid::MinMax(int32_t first, int32_t last) const
{
    PcmExtremes result;
    if (!data || data->empty())
        return result;
    first = std::max(first, 0);
    last = std::min(last, int32_t(data->size()) - 1);
    const float* values = data->data();
    int32_t i = first;
    while (i <= last) {
        // The coarsest block that starts here and ends inside the range.
        int32_t level = -1;
        for (int32_t l = int32_t(levels.size()) - 1; l >= 0; --l) {
            const int32_t size = BlockSize(l);
            if (i % size == 0 && int64_t(i) + size - 1 <= last && size_t(i / size) < levels[size_t(l)].size()) {
                level = l;
                break;
            }
        }
        if (level < 0) {
            Fold(result, PcmExtremes{values[i], values[i], i, i});
            ++i;
            continue;
        }
        Fold(result, levels[size_t(level)][size_t(i / BlockSize(level))]);
        i += BlockSize(level);
    }
    return result;
}

} // namespace ostra
