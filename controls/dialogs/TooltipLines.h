#pragma once
// Breaks a tooltip into display lines: at every "\n", and pieces longer than
// a line at the first space that lets a line reach its width.
#include <string>
#include <vector>

namespace ostra {

constexpr int ToolTipMaxCharsPerLine = 64;

void SplitLongTooltip(const std::string& str, std::vector<std::string>& lines);

} // namespace ostra
