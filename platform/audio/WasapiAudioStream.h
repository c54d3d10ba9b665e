#pragma once
// An output stream with its own long-lived stream thread, which asks the
// producer for audio whenever at least one audio frame fits into the device
// and writes it, one pooled buffer at a time. The device starts only after
// the first buffers were written; a producer that reports the end has its
// audio drained and the stream stopped by the thread itself.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/AudioOutputDevice.h"
#include "platform/audio/IAudioStream.h"

namespace ostra {

class AudioBufferQueue;

class WasapiAudioStream : public IAudioStream {
public:
    using DeviceChangedCallback = void (*)();
    using DeviceChangedDelegate = DeviceChangedCallback;

    static constexpr int32_t QueueCapacity = 64;
    static constexpr int32_t FrameSize = 32;

    // Starts the back end; the callback is kept for the life of the process
    // and called, on a thread of the back end, when the output devices change.
    static int CoreAudioInitialize(DeviceChangedCallback callback);
    static void CoreAudioShutdown();
    static DeviceChangedCallback DeviceChangedHandler();

    // Opens the back end's device for the rate and channel count; the buffer
    // size is raised to at least 1.
    static std::unique_ptr<WasapiAudioStream> Create(int32_t sampleRate, bool stereo, int32_t bufferSize);
    // On a device of the caller's choosing (tests use a manual one).
    static std::unique_ptr<WasapiAudioStream> Create(std::unique_ptr<AudioOutputDevice> device, int32_t sampleRate,
                                                     bool stereo);

    ~WasapiAudioStream() override { Dispose(); }
    WasapiAudioStream(const WasapiAudioStream&) = delete;
    WasapiAudioStream& operator=(const WasapiAudioStream&) = delete;

    bool IsPlaying() const override { return playing_.load(std::memory_order_acquire); }
    bool Stereo() const override { return stereo_; }
    bool RecreateOnDeviceChanged() const override { return true; }
    int32_t ExpectedBufferFrameCount() const override { return bufferSizeInFrames_; }
    void Start(GetBufferDataCallback fill, StreamStartingCallback starting) override;
    void Stop() override { StopInternal(true); }
    void Dispose();

    int32_t SampleRate() const { return sampleRate_; }

    // How long a finished stream waits for a device that stopped consuming
    // before it stops anyway.
    std::chrono::milliseconds DrainStallLimit() const;

private:
    WasapiAudioStream(std::unique_ptr<AudioOutputDevice> device, int32_t sampleRate, bool stereo);

    void StopInternal(bool wait);
    void PlayAsync();
    // True when the fill reported the end.
    bool FillAndWrite(AudioBufferQueue& queue, int32_t capacity);
    void WaitForDrain();

    GetBufferDataCallback bufferFill_;
    StreamStartingCallback startStream_;
    std::atomic<bool> quit_{false};
    bool stereo_;
    int32_t sampleRate_;
    int32_t bufferSizeInFrames_;
    std::unique_ptr<AudioOutputDevice> nativeStream_;
    // The stream thread. The thread may stop its stream itself; it then only
    // clears playing_ and is joined by the next Start, Stop or Dispose.
    std::thread playingTask_;
    std::atomic<bool> playing_{false};
    std::mutex monitor_;
};

} // namespace ostra
