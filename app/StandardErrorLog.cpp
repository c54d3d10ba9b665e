#include "app/StandardErrorLog.h"

#include <cstdio>
#include <mutex>

namespace ostra {

void StandardErrorLog::LogMessage(const std::string& text)
{
    // Worker threads log too; whole lines only.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace ostra
