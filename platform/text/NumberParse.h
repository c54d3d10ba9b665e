#pragma once
// Invariant parsing of typed numbers: surrounding white space, a sign, ','
// thousands separators in the integer part, '.' and an exponent. Only finite
// results are accepted: "inf", "NaN" and overflowing texts are rejected.
#include <optional>
#include <string_view>

namespace ostra::text {

std::optional<float> ParseInvariantFloat(std::string_view text);

} // namespace ostra::text
