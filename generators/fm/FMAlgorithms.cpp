/*
 * Lists the operator wirings as constant tables, one per operator count. A row is one algorithm
 * and holds its operators from OP1 up; each mask points only to later operators, so the last one
 * is a carrier in every row.
 */
#include "generators/fm/FMAlgorithms.h"

namespace ostra {

namespace {

// Only OP1 can feed back into itself in every algorithm.
constexpr FMAlgorithmOpInfo Op1(int32_t mask, int32_t x, int32_t y)
{
    return {mask, x, y, true};
}

constexpr FMAlgorithmOpInfo Op(int32_t mask, int32_t x, int32_t y)
{
    return {mask, x, y, false};
}

} // namespace

// OP1 modulates OP2, or both are carriers side by side.
const std::vector<FMAlgorithm> FMAlgorithms::Algorithms2Op{
    {Op1(2, 0, 0), Op(0, 0, 1)},
    {Op1(0, 0, 0), Op(0, 1, 0)},
};

// Row numbers are the algorithm indices: the three-operator preset picks row 3, where mask 6 sends
// OP1 into OP2 and OP3.
const std::vector<FMAlgorithm> FMAlgorithms::Algorithms3Op{
    {Op1(2, 0, 0), Op(4, 0, 1), Op(0, 0, 2)},
    {Op1(2, 0, 0), Op(0, 0, 1), Op(0, 1, 1)},
    {Op1(4, 0, 0), Op(4, 2, 0), Op(0, 1, 1)},
    {Op1(6, 1, 0), Op(0, 0, 1), Op(0, 2, 1)},
    {Op1(0, 0, 0), Op(0, 1, 0), Op(0, 2, 0)},
};

// The preset uses row 9, where mask 14 (2 + 4 + 8) sends OP1 into the three others, so moving rows
// changes its sound.
const std::vector<FMAlgorithm> FMAlgorithms::Algorithms4Op{
    {Op1(2, 0, 0), Op(4, 0, 1), Op(8, 0, 2), Op(0, 0, 3)},
    {Op1(4, 0, 0), Op(4, 2, 0), Op(8, 1, 1), Op(0, 1, 2)},
    {Op1(2, 0, 0), Op(8, 0, 1), Op(8, 2, 1), Op(0, 1, 2)},
    {Op1(2, 0, 0), Op(4, 0, 1), Op(0, 0, 2), Op(0, 1, 2)},
    {Op1(2, 1, 0), Op(12, 1, 1), Op(0, 0, 2), Op(0, 2, 2)},
    {Op1(2, 0, 0), Op(0, 0, 1), Op(8, 1, 0), Op(0, 1, 1)},
    {Op1(4, 0, 0), Op(4, 2, 0), Op(0, 1, 1), Op(0, 3, 1)},
    {Op1(8, 0, 0), Op(8, 1, 0), Op(8, 2, 0), Op(0, 1, 1)},
    {Op1(2, 0, 0), Op(0, 0, 1), Op(0, 1, 1), Op(0, 2, 1)},
    {Op1(14, 1, 0), Op(0, 0, 1), Op(0, 1, 1), Op(0, 2, 1)},
    {Op1(6, 1, 0), Op(8, 0, 1), Op(8, 2, 1), Op(0, 1, 2)},
    {Op1(0, 0, 0), Op(0, 1, 0), Op(0, 2, 0), Op(0, 3, 0)},
};

const std::vector<FMAlgorithm>* FMAlgorithms::GetAlgorithms(int32_t numOperators)
{
    switch (numOperators) {
    case 2:
        return &Algorithms2Op;
    case 3:
        return &Algorithms3Op;
    case 4:
        return &Algorithms4Op;
    default:
        return nullptr;
    }
}

} // namespace ostra
