#pragma once
// The extremes of a PCM array over any range without scanning it: blocks of
// 16, 256, 4096, ... samples each keep their lowest and highest value and
// where those first occur, so a range is answered from a few groups of 16
// records or samples, with the same values and indices a scan finds.
#include <cstddef>
#include <cstdint>
#include <memory>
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
    static constexpr int32_t GroupSize = 1 << BlockShift;

    PcmMinMaxPyramid() = default;
    explicit PcmMinMaxPyramid(const std::vector<float>& pcm) { Build(pcm); }

    void Build(const std::vector<float>& pcm);
    // Inclusive range, clamped to the data; indices -1 when it holds nothing.
    PcmExtremes MinMax(int32_t first, int32_t last) const;
    int32_t NumLevels() const { return int32_t(levels.size()); }
    // Asks the memory for what a range starting or ending at this sample
    // reads; a caller walking bands calls it a few bands ahead, so each
    // band no longer waits for its own cache misses one after the other.
    void Prefetch(int32_t position) const;

private:
    // Records of one level in four arrays, each padded to whole groups of 16
    // and starting on a cache line: the 16 records a coarser block folds, or
    // the part of them a range covers, are then one short run of loads.
    struct Level {
        int32_t count = 0;
        std::unique_ptr<std::byte[]> storage;
        float* minValues = nullptr;
        float* maxValues = nullptr;
        int32_t* minIndices = nullptr;
        int32_t* maxIndices = nullptr;
    };
    // Units [from, to) of one group of 16 at a level (-1: samples); order
    // tells which of two pieces of one range lies further left.
    // No default values: a query's array of pieces is filled as it is cut,
    // and clearing it first cost as much as the cutting.
    struct Piece {
        int32_t level;
        int64_t group;
        int32_t from;
        int32_t to;
        int32_t order;
    };
    // The best piece so far, by pointer: copying the piece itself stalled
    // each query on loads of what it had just stored.
    struct Candidate {
        float value = 0.0f;
        int32_t order = 0;
        const Piece* piece = nullptr;
    };
    struct Extreme {
        float value;
        int32_t index;
    };
    static constexpr int32_t MaxPieces = 2 * 9 + 1; // two per level and the middle

    static Level MakeLevel(int32_t count);
    static bool Lower(float value, int32_t order, const Candidate& best);
    static bool Higher(float value, int32_t order, const Candidate& best);
    void RecordSampleBlock(int32_t block);
    void FoldFinishedGroups(int64_t blocksDone);
    static void FoldGroup(const Level& finer, Level& coarser, int32_t block);
    const float* PieceValues(const Piece& piece, bool minimum, float (&tail)[GroupSize]) const;
    int32_t CutIntoPieces(int32_t first, int32_t last, Piece (&pieces)[MaxPieces]) const;
    bool MayHoldBetter(const Piece& piece, const Candidate& lowest, const Candidate& highest) const;
    Extreme Locate(const Candidate& candidate, bool minimum) const;
    PcmExtremes Scan(int32_t first, int32_t last) const;

    const std::vector<float>* data = nullptr;
    // levels[0] has one record per 16 samples, each next level one per 16 records.
    std::vector<Level> levels;
    // A NaN has no place in an order, so data holding one is answered by a scan.
    bool scanOnly = false;
};

} // namespace ostra
