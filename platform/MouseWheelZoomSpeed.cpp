/*
 * Computes the wheel zoom ratios once, during static initialization, and ties the speed names to
 * their localization entry.
 */
#include "platform/MouseWheelZoomSpeed.h"

#include <cmath>

namespace ostra {

const std::array<float, MouseWheelZoomSpeed::Count> MouseWheelZoomSpeed::FactorsLog2 = [] {
    std::array<float, Count> values{};
    // Medium, for example, has the factor 1/4 and gives 2^0.25, about 1.19.
    for (int i = 0; i < Count; ++i)
        values[static_cast<std::size_t>(i)] = std::pow(2.0f, Factors[static_cast<std::size_t>(i)]);
    return values;
}();

LocalizedString MouseWheelZoomSpeed::LocalizedNames[Count];

const LocalizedTexts MouseWheelZoomSpeed::Texts{
    "MouseWheelZoomSpeed", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
