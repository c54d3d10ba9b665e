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
    const int64_t end = int64_t(last) + 1;
    int64_t i = first;
    // The unit folded next: -1 a single sample, else a block of that level.
    // It climbs while the position is aligned to the next level's block and
    // that block ends inside the range, and falls back when it no longer fits.
    int32_t unit = -1;
    const int32_t top = int32_t(levels.size()) - 1;
    while (i < end) {
        while (unit < top && (i & (BlockSize(unit + 1) - 1)) == 0 && i + BlockSize(unit + 1) <= end &&
               size_t(i >> BlockShiftOf(unit + 1)) < levels[size_t(unit + 1)].size())
            ++unit;
        while (unit >= 0 && i + BlockSize(unit) > end)
            --unit;
        if (unit < 0) {
            const int32_t at = int32_t(i);
            Fold(result, PcmExtremes{values[at], values[at], at, at});
            ++i;
        } else {
            Fold(result, levels[size_t(unit)][size_t(i >> BlockShiftOf(unit))]);
            i += BlockSize(unit);
        }
    }
    return result;
}

} // namespace ostra
