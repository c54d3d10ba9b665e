#pragma once
// The bars and rows the selected instances cover, with the key of the first
// instance (in selection order) that set each extreme.
#include <cstdint>

namespace ostra {

struct SelectedPatternsRange {
    int32_t firstBar = -1;
    int32_t endBar = -1; // exclusive
    int32_t firstRow = -1;
    int32_t lastRow = -1;
    uint64_t firstBarKey = uint64_t(-1);
    uint64_t endBarKey = uint64_t(-1);
    uint64_t firstRowKey = uint64_t(-1);
    uint64_t lastRowKey = uint64_t(-1);
};

} // namespace ostra
