#pragma once
// The user-interface language of the session, as a three-letter code.
#include <functional>
#include <string>

namespace ostra::os {

using EnvironmentLookup = std::function<const char*(const char* name)>;

// From the first set of $LANGUAGE, $LC_ALL, $LC_MESSAGES and $LANG:
// "zho", "fra", "por", "rus", or "eng" for anything else.
std::string SystemLanguageCode(const EnvironmentLookup& lookup);
std::string SystemLanguageCode();

} // namespace ostra::os
