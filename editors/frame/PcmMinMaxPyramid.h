#pragma once
// The extremes of a PCM array over any range without scanning it: blocks of
// 16, 256, 4096, ... samples each keep their lowest and highest value and
// where those first occur, so a range is answered from a few dozen blocks and
// loose samples at its ends, with the same values and indices a scan finds.
#include <cstdint>
#include <vector>

namespace ostra {

struct PcmExtremes {
    float minValue = 0.0f;
    float maxValue = 0.0f;
    int32_t minIndex = -1;
    int32_t maxIndex = -1;
};

class PcmMinMaxPyramid {
public:
    static constexpr int32_t BlockShift = 4; // 16 samples per block, 16 blocks per coarser block

    PcmMinMaxPyramid() = default;
    explicit PcmMinMaxPyramid(const std::vector<float>& pcm) { Build(pcm); }

    void Build(const std::vector<float>& pcm);
    // Inclusive range, clamped to the data; indices -1 when it holds nothing.
    PcmExtremes MinMax(int32_t first, int32_t last) const;
    int32_t NumLevels() const { return int32_t(levels.size()); }

private:
    static void Fold(PcmExtremes& into, const PcmExtremes& block);
    static int32_t BlockShiftOf(int32_t level) { return BlockShift * (level + 1); }
    static int32_t BlockSize(int32_t level) { return 1 << BlockShiftOf(level); }

    const std::vector<float>* data = nullptr;
    // levels[0] has one record per 16 samples, each next level one per 16 records.
    std::vector<std::vector<PcmExtremes>> levels;
};

} // namespace ostra
