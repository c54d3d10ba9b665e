/*
 * Checks that an operator's modulation mask alone decides both its text and whether it counts as a
 * carrier.
 */
#include <gtest/gtest.h>

#include "generators/fm/FMAlgorithmOpInfo.h"

namespace ostra {
namespace {

TEST(FMAlgorithmOpInfo, DescribesWhatTheOperatorModulates)
{
    // Bit n of the mask names OP(n+1): 6 is binary 110, so OP2 and OP3.
    const struct {
        int32_t mask;
        const char* text;
    } cases[] = {{0, "Carrier"}, {6, "Modulates OP2 + OP3"}, {14, "Modulates OP2 + OP3 + OP4"}, {1, "Modulates OP1"}};
    for (const auto& c : cases) {
        const FMAlgorithmOpInfo info(c.mask, 0, 0, false);
        EXPECT_EQ(info.ToString(), c.text);
        EXPECT_EQ(info.IsCarrier(), c.mask == 0);
    }
}

} // namespace
} // namespace ostra
