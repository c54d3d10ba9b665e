/*
 * Plays audio from a producer callback on a dedicated thread and runs one process-wide watcher for
 * output device changes. The thread moves pooled buffers from the callback through a local queue
 * into the device. monitor_ serializes starting, stopping and disposal, while the atomics quit_
 * and playing_ link the thread with its controllers. Whoever flips playing_ from true to false
 * stops the device, so one run does not stop it twice.
 */
#include "platform/audio/WasapiAudioStream.h"

#include <atomic>
#include <mutex>

#include "ostracore/binding/OstraCore.h"
#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AudioBufferQueue.h"
#include "platform/audio/AudioOutputBackend.h"
#include "platform/audio/DefaultDeviceWatcher.h"
#include "platform/audio/ThreadName.h"

namespace ostra {

namespace {

std::atomic<WasapiAudioStream::DeviceChangedCallback> deviceChangedCallback{nullptr};

// Started by CoreAudioInitialize, stopped by CoreAudioShutdown.
std::mutex watcherMutex;
std::unique_ptr<DefaultDeviceWatcher> deviceWatcher;

constexpr auto kDeviceWatchInterval = std::chrono::milliseconds(1500);

void RaiseDeviceChanged()
{
    if (auto callback = deviceChangedCallback.load())
        callback();
}

void SleepOneMillisecond()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

int WasapiAudioStream::CoreAudioInitialize(DeviceChangedCallback callback)
{
    // Stored before the watcher is created, so its first report already finds the callback. A
    // repeated call swaps the callback but keeps the running watcher.
    deviceChangedCallback = callback;
    std::lock_guard lock(watcherMutex);
    if (!deviceWatcher)
        deviceWatcher = std::make_unique<DefaultDeviceWatcher>(&DefaultDeviceWatcher::ProbeOutputDevices,
                                                               &RaiseDeviceChanged, kDeviceWatchInterval);
    return 0;
}

void WasapiAudioStream::CoreAudioShutdown()
{
    // Ownership moves out under the lock and the watcher is destroyed after the lock is released,
    // so teardown does not hold watcherMutex. A second call finds null and does nothing.
    std::unique_ptr<DefaultDeviceWatcher> watcher;
    {
        std::lock_guard lock(watcherMutex);
        watcher = std::move(deviceWatcher);
    }
    watcher.reset();
}

WasapiAudioStream::DeviceChangedCallback WasapiAudioStream::DeviceChangedHandler()
{
    return deviceChangedCallback;
}

std::unique_ptr<WasapiAudioStream> WasapiAudioStream::Create(int32_t sampleRate, bool stereo, int32_t bufferSize)
{
    auto device = AudioOutputBackend::CreateDevice(sampleRate, stereo ? 2 : 1, std::max(bufferSize, 1));
    return Create(std::move(device), sampleRate, stereo);
}

std::unique_ptr<WasapiAudioStream> WasapiAudioStream::Create(std::unique_ptr<AudioOutputDevice> device,
                                                             int32_t sampleRate, bool stereo)
{
    return std::unique_ptr<WasapiAudioStream>(new WasapiAudioStream(std::move(device), sampleRate, stereo));
}

// The device must not be null: its buffer length is read before ownership moves. That relies on
// members being initialized in declaration order, with nativeStream_ after bufferSizeInFrames_.
WasapiAudioStream::WasapiAudioStream(std::unique_ptr<AudioOutputDevice> device, int32_t sampleRate, bool stereo)
    : stereo_(stereo), sampleRate_(sampleRate), bufferSizeInFrames_(device->BufferLengthInFrames()),
      nativeStream_(std::move(device))
{
}

// Both callbacks run on the stream thread, so neither may call Start or Stop, which would make the
// thread join itself. They are replaced only after the old thread was joined, since it reads them
// without a lock.
void WasapiAudioStream::Start(GetBufferDataCallback fill, StreamStartingCallback starting)
{
    std::lock_guard lock(monitor_);
    if (!nativeStream_)
        return;
    // A stream never runs two threads: a previous one is stopped first.
    if (playingTask_.joinable()) {
        quit_ = true;
        playingTask_.join();
        if (playing_.exchange(false))
            nativeStream_->Stop();
    }
    bufferFill_ = std::move(fill);
    startStream_ = std::move(starting);
    quit_ = false;
    playing_ = true;
    playingTask_ = std::thread([this] { PlayAsync(); });
}

// With wait false the stream thread is stopping itself, so it neither joins nor blocks: whoever
// holds the lock may be joining this very thread, and waiting for it would deadlock. A holder that
// joins also clears playing_ and stops the device afterwards.
void WasapiAudioStream::StopInternal(bool wait)
{
    std::unique_lock lock(monitor_, std::defer_lock);
    if (wait)
        lock.lock();
    else if (!lock.try_lock())
        return;
    if (wait && playingTask_.joinable()) {
        quit_ = true;
        playingTask_.join();
    }
    if (playing_.exchange(false))
        nativeStream_->Stop();
}

void WasapiAudioStream::Dispose()
{
    if (!nativeStream_)
        return;
    StopInternal(true);
    std::lock_guard lock(monitor_);
    nativeStream_.reset();
}

std::chrono::milliseconds WasapiAudioStream::DrainStallLimit() const
{
    // 1024 frames at 48000 Hz last 21 ms, which makes the limit 221 ms. The product is 64-bit so
    // that it cannot overflow, and the rate is raised to 1 to avoid dividing by zero.
    const int64_t bufferMs = int64_t(bufferSizeInFrames_) * 1000 / std::max(sampleRate_, 1);
    return std::chrono::milliseconds(bufferMs + 200);
}

void WasapiAudioStream::PlayAsync()
{
    SetCurrentThreadName("WasapiStream");
    OstraCore::DisableDenormalsForThread();
    AudioBufferQueue queue;
    bool started = false;
    while (!quit_.load(std::memory_order_acquire)) {
        const int32_t capacity = nativeStream_->FrameCapacity();
        if (capacity <= FrameSize) {
            SleepOneMillisecond();
            continue;
        }
        const bool finished = FillAndWrite(queue, capacity);
        if (!started) {
            if (startStream_)
                startStream_();
            nativeStream_->Start();
            started = true;
        }
        if (finished) {
            WaitForDrain();
            StopInternal(false);
            break;
        }
    }
    while (AlignedAudioBuffer* buffer = queue.Dequeue())
        buffer->Release();
}

bool WasapiAudioStream::FillAndWrite(AudioBufferQueue& queue, int32_t capacity)
{
    // Counts each queued buffer as FrameSize frames already on hand: with 100 free frames and one
    // buffer waiting, 68 are requested.
    const int32_t wanted = capacity - FrameSize * queue.Count();
    bool finished = false;
    if (wanted >= FrameSize)
        finished = bufferFill_ ? bufferFill_(wanted, queue) : true;
    while (!queue.Empty() && capacity >= FrameSize) {
        AlignedAudioBuffer* buffer = queue.Dequeue();
        nativeStream_->WriteFrames(buffer->NumFrames(), buffer->Data());
        capacity -= buffer->NumFrames();
        buffer->Release();
    }
    return finished;
}

// Waits until the device has played everything. The wait ends early when
// the stream is stopped, and gives up when the device stops consuming (a
// removed card), so a finished stream can never hang its owner.
void WasapiAudioStream::WaitForDrain()
{
    using Clock = std::chrono::steady_clock;
    const auto stallLimit = DrainStallLimit();
    // Lower than a real capacity, so the first reading counts as progress.
    int32_t lastCapacity = -1;
    auto lastProgress = Clock::now();
    while (!quit_.load(std::memory_order_acquire)) {
        const int32_t capacity = nativeStream_->FrameCapacity();
        if (capacity >= bufferSizeInFrames_)
            return;
        if (capacity > lastCapacity) {
            lastCapacity = capacity;
            lastProgress = Clock::now();
        } else if (Clock::now() - lastProgress > stallLimit) {
            return;
        }
        SleepOneMillisecond();
    }
}

} // namespace ostra
