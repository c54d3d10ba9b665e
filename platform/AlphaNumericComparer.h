#pragma once
// Natural order of texts: "Track 2" before "Track 10".
#include <string_view>

namespace ostra {

class AlphaNumericComparer {
public:
    // Negative, zero or positive like strcmp.
    int Compare(std::string_view a, std::string_view b) const;
    bool operator()(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }
};

} // namespace ostra
