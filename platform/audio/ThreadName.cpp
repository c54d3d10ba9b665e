/*
 * Cuts the name into a terminated copy, since the pthread call needs a C string.
 */
#include "platform/audio/ThreadName.h"

#include <pthread.h>

#include <string>

namespace ostra {

void SetCurrentThreadName(std::string_view name)
{
    const std::string truncated(name.substr(0, 15));
    pthread_setname_np(pthread_self(), truncated.c_str());
}

} // namespace ostra
