#pragma once
// Invariant number formatting: the standard formats "G", "N<n>", "D" and the
// custom digit patterns such as "0.000" or "+0;-#" (up to three sections for
// positive; negative; zero). Shown digits round with halves away from zero.
// A float keeps 7 significant digits before a custom pattern rounds it, a
// double 15, so a value is never shown with more precision than it carries.
#include <cstdint>
#include <string>
#include <string_view>

namespace ostra::text {

std::string FormatNumber(float value, std::string_view format = {});
std::string FormatNumber(double value, std::string_view format = {});
std::string FormatNumber(int64_t value, std::string_view format = {});

} // namespace ostra::text
