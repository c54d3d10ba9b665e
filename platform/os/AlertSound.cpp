/*
 * Sends one BEL byte to a terminal on standard error and ignores a failed write.
 */
#include "platform/os/AlertSound.h"

#include <unistd.h>

namespace ostra::os {

bool PlayAlertSound()
{
    if (isatty(STDERR_FILENO)) {
        const char bell = '\a';
        [[maybe_unused]] auto written = write(STDERR_FILENO, &bell, 1);
    }
    return true;
}

} // namespace ostra::os
