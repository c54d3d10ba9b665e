#include "platform/AlphaNumericComparer.h"

#include <algorithm>
#include <vector>

namespace ostra {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::vector<std::string_view> SplitRuns(std::string_view text)
{
    std::vector<std::string_view> runs;
    size_t start = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || IsDigit(text[i]) != IsDigit(text[start])) {
            runs.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return runs;
}

// Digit runs compare by value without converting, so runs of any length work:
// skip leading zeros, then the longer run is larger, then digit by digit.
int CompareDigitRuns(std::string_view a, std::string_view b)
{
    while (a.size() > 1 && a.front() == '0')
        a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0')
        b.remove_prefix(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters in dictionary order ("apple" before "Banana"); case only breaks
// ties, lower case first, as people expect from a file list.
int CompareText(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = FoldCase(a[i]), y = FoldCase(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] > b[i] ? -1 : 1; // 'a' (0x61) before 'A' (0x41)
    return 0;
}

} // namespace

int AlphaNumericComparer::Compare(std::string_view a, std::string_view b) const
{
    auto runsA = SplitRuns(a);
    auto runsB = SplitRuns(b);
    for (size_t i = 0; i < runsA.size() && i < runsB.size(); ++i) {
        bool digits = IsDigit(runsA[i].front()) && IsDigit(runsB[i].front());
        int order = digits ? CompareDigitRuns(runsA[i], runsB[i]) : CompareText(runsA[i], runsB[i]);
        if (order != 0)
            return order;
    }
    if (runsA.size() == runsB.size())
        return 0;
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

} // namespace ostra
