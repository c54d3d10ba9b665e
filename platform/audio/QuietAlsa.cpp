/*
 * Holds one shared lock while ALSA's global error handler is a no-op, and restores the default
 * handler before unlocking.
 */
#include "platform/audio/QuietAlsa.h"

#include <alsa/asoundlib.h>

namespace ostra {

namespace {

std::mutex probeMutex;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

QuietAlsa::QuietAlsa() : lock_(probeMutex)
{
    snd_lib_error_set_handler(&IgnoreAlsaError);
}

QuietAlsa::~QuietAlsa()
{
    snd_lib_error_set_handler(nullptr);
}

} // namespace ostra
