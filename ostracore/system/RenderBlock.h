#pragma once
// Every render works in blocks of this many stereo frames.
#include <array>

namespace oc {

inline constexpr int kBlockFrames = 32;
using StereoBlock = std::array<float, 2 * kBlockFrames>;

} // namespace oc
