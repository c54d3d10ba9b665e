#pragma once
// One operator's place in an FM algorithm: whom it modulates, whether it may
// feed back into itself, and where its box stands in the algorithm diagram.
#include <cstdint>
#include <string>

#include "render/types/Point.h"

namespace ostra {

struct FMAlgorithmOpInfo {
    // Bit k set: the operator modulates operator k + 1. 0: a carrier, which
    // feeds the output.
    int32_t OutputMask = 0;
    bool FeedbackAllowed = false;
    // Column and row of the box; a modulator stands above what it modulates.
    Point Position;

    constexpr FMAlgorithmOpInfo() = default;
    constexpr FMAlgorithmOpInfo(int32_t outputMask, int32_t x, int32_t y, bool feedbackAllowed)
        : OutputMask(outputMask), FeedbackAllowed(feedbackAllowed), Position(x, y)
    {
    }

    constexpr bool IsCarrier() const { return OutputMask == 0; }
    // "Carrier", or "Modulates OP2 + OP3" for the set bits in ascending order.
    std::string ToString() const;
};

} // namespace ostra
