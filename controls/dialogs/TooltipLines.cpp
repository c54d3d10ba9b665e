#include "controls/dialogs/TooltipLines.h"

namespace ostra {

namespace {

// A line ends at the first space at least one character short of the line
// width; the space itself is dropped. No such space keeps the rest whole.
void SplitPiece(const std::string& piece, std::vector<std::string>& lines)
{
    if (piece.size() <= size_t(ToolTipMaxCharsPerLine)) {
        lines.push_back(piece);
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t space = piece.find(' ', start + ToolTipMaxCharsPerLine - 1);
        if (space == std::string::npos)
            break;
        lines.push_back(piece.substr(start, space - start));
        start = space + 1;
    }
    lines.push_back(piece.substr(start));
}

} // namespace

void SplitLongTooltip(const std::string& str, std::vector<std::string>& lines)
{
    lines.clear();
    size_t start = 0;
    for (;;) {
        const size_t newline = str.find('\n', start);
        SplitPiece(str.substr(start, newline == std::string::npos ? std::string::npos : newline - start), lines);
        if (newline == std::string::npos)
            return;
        start = newline + 1;
    }
}

} // namespace ostra
