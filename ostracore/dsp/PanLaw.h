#pragma once
// The balance law used for generator pans and channel balance: the centre
// keeps both sides at unity, and moving towards one side only lowers the
// other.
#include <algorithm>

namespace oc {

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

inline StereoGains BalanceGains(float pan)
{
    pan = std::clamp(pan, -1.0f, 1.0f);
    return {std::min(1.0f, 1.0f - pan), std::min(1.0f, 1.0f + pan)};
}

} // namespace oc
