/*
 * Scans the mask from bit 0 upwards, so 12, with bits 2 and 3 set, gives "Modulates OP3 + OP4" and
 * 0 gives "Carrier".
 */
#include "generators/fm/FMAlgorithmOpInfo.h"

namespace ostra {

std::string FMAlgorithmOpInfo::ToString() const
{
    if (IsCarrier())
        return "Carrier";
    std::string text = "Modulates ";
    bool first = true;
    for (int32_t bit = 0; bit < 8; ++bit) {
        if (!(OutputMask & (1 << bit)))
            continue;
        if (!first)
            text += " + ";
        text += "OP" + std::to_string(bit + 1);
        first = false;
    }
    return text;
}

} // namespace ostra
