#include "platform/audio/WasapiAudioStream.h"

#include <atomic>

namespace ostra {

namespace {

std::atomic<WasapiAudioStream::DeviceChangedCallback> deviceChangedCallback{nullptr};

} // namespace

int WasapiAudioStream::CoreAudioInitialize(DeviceChangedCallback callback)
{
    deviceChangedCallback = callback;
    return 0;
}

void WasapiAudioStream::CoreAudioShutdown() {}

WasapiAudioStream::DeviceChangedCallback WasapiAudioStream::DeviceChangedHandler()
{
    return deviceChangedCallback;
}

} // namespace ostra
