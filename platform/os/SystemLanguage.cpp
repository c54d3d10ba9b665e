/*
 * Picks the session's language from the environment by the first two letters of one variable.
 */
#include "platform/os/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace ostra::os {

std::string SystemLanguageCode(const EnvironmentLookup& lookup)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        // An unset or empty variable passes the choice on; the first non-empty one decides, so
        // LANGUAGE=de gives "eng" even with LANG=fr_FR.
        if (!value || !*value)
            continue;
        std::string primary;
        // Region and encoding are ignored: "pt_BR.UTF-8" is cut to "pt".
        for (size_t i = 0; i < 2 && value[i]; ++i)
            primary += static_cast<char>(std::tolower(static_cast<unsigned char>(value[i])));
        if (primary == "zh")
            return "zho";
        if (primary == "fr")
            return "fra";
        if (primary == "pt")
            return "por";
        if (primary == "ru")
            return "rus";
        return "eng";
    }
    return "eng";
}

std::string SystemLanguageCode()
{
    return SystemLanguageCode([](const char* name) { return std::getenv(name); });
}

} // namespace ostra::os
