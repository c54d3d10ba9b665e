#include "editors/frame/PcmMinMaxPyramid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ostra {

namespace {

constexpr int32_t Group = PcmMinMaxPyramid::GroupSize;
constexpr int32_t Shift = PcmMinMaxPyramid::BlockShift;
constexpr size_t CacheLine = 64;

struct GroupBounds {
    float minValue;
    float maxValue;
};

uint32_t LaneBits(int32_t from, int32_t to)
{
    return ((1u << to) - 1u) & ~((1u << from) - 1u);
}

#if defined(__SSE2__)

// A window slid over this row gives, for lanes [from, to), the lane masks of
// a group without a branch or a compare per lane.
alignas(CacheLine) constexpr int32_t LaneWindow[3 * Group] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  //
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, //
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
};

__m128 LaneMask(int32_t from, int32_t to, int32_t quad)
{
    const auto* atOrAfter = reinterpret_cast<const __m128i*>(LaneWindow + Group - from + 4 * quad);
    const auto* before = reinterpret_cast<const __m128i*>(LaneWindow + 2 * Group - to + 4 * quad);
    return _mm_castsi128_ps(_mm_and_si128(_mm_loadu_si128(atOrAfter), _mm_loadu_si128(before)));
}

__m128 Select(__m128 mask, __m128 value, __m128 fill)
{
    return _mm_or_ps(_mm_and_ps(mask, value), _mm_andnot_ps(mask, fill));
}

float HorizontalMin(__m128 v)
{
    v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_cvtss_f32(v);
}

float HorizontalMax(__m128 v)
{
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
    v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_cvtss_f32(v);
}

// Lanes outside the range are filled with the infinity that loses, so the
// order of the lanes does not matter: no value here is NaN.
[[gnu::always_inline]] inline GroupBounds Bounds(const float* minValues, const float* maxValues, int32_t from,
                                                 int32_t to)
{
    const __m128 highest = _mm_set1_ps(std::numeric_limits<float>::infinity());
    const __m128 lowest = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    __m128 low = highest, high = lowest;
    for (int32_t quad = 0; quad < 4; ++quad) {
        const __m128 mask = LaneMask(from, to, quad);
        low = _mm_min_ps(low, Select(mask, _mm_loadu_ps(minValues + 4 * quad), highest));
        high = _mm_max_ps(high, Select(mask, _mm_loadu_ps(maxValues + 4 * quad), lowest));
    }
    return {HorizontalMin(low), HorizontalMax(high)};
}

// Equal compares -0 and +0 alike, as the scan's strict compares do.
int32_t FirstLaneEqual(const float* values, float value, int32_t from, int32_t to)
{
    const __m128 wanted = _mm_set1_ps(value);
    uint32_t bits = 0;
    for (int32_t quad = 0; quad < 4; ++quad)
        bits |= uint32_t(_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(values + 4 * quad), wanted))) << (4 * quad);
    return std::countr_zero(bits & LaneBits(from, to));
}

bool HoldsNaN(const float* values)
{
    const __m128 front = _mm_cmpunord_ps(_mm_loadu_ps(values), _mm_loadu_ps(values + 4));
    const __m128 back = _mm_cmpunord_ps(_mm_loadu_ps(values + 8), _mm_loadu_ps(values + 12));
    return _mm_movemask_ps(_mm_or_ps(front, back)) != 0;
}

#else

GroupBounds Bounds(const float* minValues, const float* maxValues, int32_t from, int32_t to)
{
    GroupBounds bounds{minValues[from], maxValues[from]};
    for (int32_t lane = from + 1; lane < to; ++lane) {
        bounds.minValue = std::min(bounds.minValue, minValues[lane]);
        bounds.maxValue = std::max(bounds.maxValue, maxValues[lane]);
    }
    return bounds;
}

int32_t FirstLaneEqual(const float* values, float value, int32_t from, int32_t to)
{
    return std::countr_zero(LaneBits(from, to) & [&] {
        uint32_t bits = 0;
        for (int32_t lane = 0; lane < Group; ++lane)
            bits |= uint32_t(values[lane] == value) << lane;
        return bits;
    }());
}

bool HoldsNaN(const float* values)
{
    return std::any_of(values, values + Group, [](float v) { return std::isnan(v); });
}

#endif

// A band of a long sample reads a few records far from the last band's, on
// a new small page each time; large pages spare those address-table walks.
void AskForLargePages([[maybe_unused]] std::byte* start, [[maybe_unused]] size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t LargePage = uintptr_t(2) << 20;
    if (bytes < LargePage)
        return;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + LargePage - 1) & ~(LargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(LargePage - 1);
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

int64_t AlignUp(int64_t position)
{
    return (position + Group - 1) & ~int64_t(Group - 1);
}

int64_t AlignDown(int64_t position)
{
    return position & ~int64_t(Group - 1);
}

} // namespace

// Ties go to the piece further left, which holds the first index, as a scan finds.
bool PcmMinMaxPyramid::Lower(float value, int32_t order, const Candidate& best)
{
    return !best.piece || value < best.value || (value == best.value && order < best.order);
}

bool PcmMinMaxPyramid::Higher(float value, int32_t order, const Candidate& best)
{
    return !best.piece || value > best.value || (value == best.value && order < best.order);
}

PcmMinMaxPyramid::Level PcmMinMaxPyramid::MakeLevel(int32_t count)
{
    const size_t stride = size_t(AlignUp(count));
    Level level;
    level.count = count;
    level.storage = std::make_unique_for_overwrite<std::byte[]>(4 * stride * sizeof(float) + CacheLine);
    const auto start = (reinterpret_cast<uintptr_t>(level.storage.get()) + CacheLine - 1) & ~uintptr_t(CacheLine - 1);
    auto* arrays = reinterpret_cast<std::byte*>(start);
    AskForLargePages(arrays, 4 * stride * sizeof(float));
    level.minValues = reinterpret_cast<float*>(arrays);
    level.maxValues = reinterpret_cast<float*>(arrays + stride * sizeof(float));
    level.minIndices = reinterpret_cast<int32_t*>(arrays + 2 * stride * sizeof(float));
    level.maxIndices = reinterpret_cast<int32_t*>(arrays + 3 * stride * sizeof(float));
    // The padding of the last group is read, never chosen: keep it defined.
    const size_t padding = stride - size_t(count);
    std::fill_n(level.minValues + count, padding, 0.0f);
    std::fill_n(level.maxValues + count, padding, 0.0f);
    return level;
}

void PcmMinMaxPyramid::RecordSampleBlock(int32_t block)
{
    const int64_t base = int64_t(block) * Group;
    const float* values = data->data() + base;
    const GroupBounds bounds = Bounds(values, values, 0, Group);
    const int32_t minLane = FirstLaneEqual(values, bounds.minValue, 0, Group);
    const int32_t maxLane = FirstLaneEqual(values, bounds.maxValue, 0, Group);
    Level& samples = levels[0];
    samples.minValues[block] = values[minLane];
    samples.maxValues[block] = values[maxLane];
    samples.minIndices[block] = int32_t(base + minLane);
    samples.maxIndices[block] = int32_t(base + maxLane);
}

// The first child holding the extreme has its first index, since children
// lie in order.
void PcmMinMaxPyramid::FoldGroup(const Level& finer, Level& coarser, int32_t block)
{
    const int64_t base = int64_t(block) * Group;
    const GroupBounds bounds = Bounds(finer.minValues + base, finer.maxValues + base, 0, Group);
    const int64_t minChild = base + FirstLaneEqual(finer.minValues + base, bounds.minValue, 0, Group);
    const int64_t maxChild = base + FirstLaneEqual(finer.maxValues + base, bounds.maxValue, 0, Group);
    coarser.minValues[block] = finer.minValues[minChild];
    coarser.maxValues[block] = finer.maxValues[maxChild];
    coarser.minIndices[block] = finer.minIndices[minChild];
    coarser.maxIndices[block] = finer.maxIndices[maxChild];
}

// Each finished group of a level is the next block of the level above, so
// all levels are built while the samples pass once.
void PcmMinMaxPyramid::FoldFinishedGroups(int64_t blocksDone)
{
    for (size_t level = 0; level + 1 < levels.size() && blocksDone % Group == 0; ++level) {
        blocksDone /= Group;
        FoldGroup(levels[level], levels[level + 1], int32_t(blocksDone - 1));
    }
}

void PcmMinMaxPyramid::Build(const std::vector<float>& pcm)
{
    data = &pcm;
    levels.clear();
    const int64_t count = int64_t(pcm.size());
    const int64_t wholeBlocks = count >> Shift;
    scanOnly = std::any_of(pcm.begin() + wholeBlocks * Group, pcm.end(), [](float v) { return std::isnan(v); });
    for (int64_t n = wholeBlocks; n >= 1 && !scanOnly; n >>= Shift) {
        levels.push_back(MakeLevel(int32_t(n)));
        if (n < Group)
            break;
    }
    for (int32_t block = 0; block < int32_t(wholeBlocks) && !scanOnly; ++block) {
        scanOnly = HoldsNaN(pcm.data() + int64_t(block) * Group);
        RecordSampleBlock(block);
        FoldFinishedGroups(int64_t(block) + 1);
    }
    if (scanOnly)
        levels.clear();
}

void PcmMinMaxPyramid::Prefetch(int32_t position) const
{
    if (!data || position < 0 || size_t(position) >= data->size())
        return;
    int64_t unit = position;
    for (const Level& level : levels) {
        unit >>= Shift;
        __builtin_prefetch(level.minValues + unit);
        __builtin_prefetch(level.maxValues + unit);
    }
}

// The last group of samples may be cut short; its copy is padded so a group
// is always 16 values long.
[[gnu::always_inline]] inline const float* PcmMinMaxPyramid::PieceValues(const Piece& piece, bool minimum,
                                                                        float (&tail)[GroupSize]) const
{
    const int64_t base = piece.group * Group;
    if (piece.level >= 0) {
        const Level& level = levels[size_t(piece.level)];
        return (minimum ? level.minValues : level.maxValues) + base;
    }
    const int64_t count = int64_t(data->size());
    if (base + Group <= count)
        return data->data() + base;
    std::fill(std::begin(tail), std::end(tail), 0.0f);
    std::memcpy(tail, data->data() + base, size_t(count - base) * sizeof(float));
    return tail;
}

// The record of the block a piece's group forms on the level above bounds
// what the piece holds: when even that cannot beat the best found, the
// piece is not read. The tail group of a level has no such record.
[[gnu::always_inline]] inline bool PcmMinMaxPyramid::MayHoldBetter(const Piece& piece, const Candidate& lowest,
                                                                   const Candidate& highest) const
{
    const size_t above = size_t(piece.level + 1);
    if (above >= levels.size() || piece.group >= levels[above].count)
        return true;
    const Level& level = levels[above];
    return Lower(level.minValues[piece.group], piece.order, lowest) ||
           Higher(level.maxValues[piece.group], piece.order, highest);
}

// The range is cut at each level into the part of a group left of the next
// level's first whole block and the part right of its last, climbing until
// what is left lies in one group: the middle, pushed last.
int32_t PcmMinMaxPyramid::CutIntoPieces(int32_t first, int32_t last, Piece (&pieces)[MaxPieces]) const
{
    constexpr int32_t middleOrder = MaxPieces;
    int32_t count = 0;
    int64_t low = first, high = int64_t(last) + 1;
    for (int32_t level = -1; low < high; ++level) {
        if (level + 1 == NumLevels() || (low >> Shift) == ((high - 1) >> Shift)) {
            const int32_t from = int32_t(low & (Group - 1)), to = int32_t(((high - 1) & (Group - 1)) + 1);
            pieces[count++] = Piece{level, low >> Shift, from, to, middleOrder};
            break;
        }
        const int64_t lowUp = AlignUp(low), highDown = AlignDown(high);
        if (low < lowUp)
            pieces[count++] = Piece{level, low >> Shift, int32_t(low & (Group - 1)), Group, level + 1};
        if (highDown < high)
            pieces[count++] = Piece{level, highDown >> Shift, 0, int32_t(high - highDown), 2 * middleOrder - level};
        low = lowUp >> Shift;
        high = highDown >> Shift;
    }
    return count;
}

// The record found holds the extreme's own value, sign of zero included, so
// the samples far inside the range are never read.
PcmMinMaxPyramid::Extreme PcmMinMaxPyramid::Locate(const Candidate& candidate, bool minimum) const
{
    const Piece& piece = *candidate.piece;
    float tail[GroupSize];
    const float* values = PieceValues(piece, minimum, tail);
    const int32_t lane = FirstLaneEqual(values, candidate.value, piece.from, piece.to);
    const int64_t position = piece.group * Group + lane;
    if (piece.level < 0)
        return {values[lane], int32_t(position)};
    const Level& level = levels[size_t(piece.level)];
    return {values[lane], (minimum ? level.minIndices : level.maxIndices)[position]};
}

PcmExtremes PcmMinMaxPyramid::Scan(int32_t first, int32_t last) const
{
    const float* values = data->data();
    PcmExtremes e{values[first], values[first], first, first};
    for (int32_t i = first + 1; i <= last; ++i) {
        if (values[i] < e.minValue) {
            e.minValue = values[i];
            e.minIndex = i;
        }
        if (values[i] > e.maxValue) {
            e.maxValue = values[i];
            e.maxIndex = i;
        }
    }
    return e;
}

// The coarsest pieces cover most of a range, so they are read first and
// the finer ones at the ends are mostly ruled out by their block above.
PcmExtremes PcmMinMaxPyramid::MinMax(int32_t first, int32_t last) const
{
    if (!data || data->empty())
        return {};
    first = std::max(first, 0);
    last = std::min(last, int32_t(data->size()) - 1);
    if (first > last)
        return {};
    // A few dozen samples are scanned sooner than cut into pieces.
    constexpr int32_t shortRange = 3 * Group;
    if (scanOnly || last - first < shortRange)
        return Scan(first, last);
    Piece pieces[MaxPieces];
    Candidate lowest, highest;
    // Once a piece at one end is ruled out, so is every finer piece at that
    // end: they lie in the same block above, whose record was just tried.
    bool leftDone = false, rightDone = false;
    for (int32_t i = CutIntoPieces(first, last, pieces) - 1; i >= 0; --i) {
        const Piece& piece = pieces[i];
        bool& sideDone = piece.order < MaxPieces ? leftDone : rightDone;
        if (sideDone)
            continue;
        if (!MayHoldBetter(piece, lowest, highest)) {
            sideDone = piece.order != MaxPieces;
            continue;
        }
        float tail[GroupSize];
        const float* minValues = PieceValues(piece, true, tail);
        const float* maxValues = piece.level < 0 ? minValues : PieceValues(piece, false, tail);
        const GroupBounds bounds = Bounds(minValues, maxValues, piece.from, piece.to);
        if (Lower(bounds.minValue, piece.order, lowest))
            lowest = Candidate{bounds.minValue, piece.order, &piece};
        if (Higher(bounds.maxValue, piece.order, highest))
            highest = Candidate{bounds.maxValue, piece.order, &piece};
    }
    const Extreme low = Locate(lowest, true), high = Locate(highest, false);
    return PcmExtremes{low.value, high.value, low.index, high.index};
}

} // namespace ostra
