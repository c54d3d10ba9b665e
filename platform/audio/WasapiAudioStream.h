#pragma once
// Temporary stand-in for the audio-output back end: it starts nothing yet and
// only keeps the device-change callback. The real streams replace it.
namespace ostra {

class WasapiAudioStream {
public:
    using DeviceChangedCallback = void (*)();

    // Starts the back end; the callback is kept for the life of the process.
    static int CoreAudioInitialize(DeviceChangedCallback callback);
    static void CoreAudioShutdown();

    static DeviceChangedCallback DeviceChangedHandler();
};

} // namespace ostra
