#pragma once
// RtAudio has no notification of a changed default output device, so a
// low-rate thread compares the output devices from time to time and calls
// back when they differ from the last look (a card plugged in or removed,
// or a different default).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace ostra {

class DefaultDeviceWatcher {
public:
    // A description of the current outputs; two equal answers mean nothing changed.
    using Probe = std::function<std::string()>;

    DefaultDeviceWatcher(Probe probe, std::function<void()> changed, std::chrono::milliseconds interval);
    ~DefaultDeviceWatcher() { Stop(); }
    DefaultDeviceWatcher(const DefaultDeviceWatcher&) = delete;
    DefaultDeviceWatcher& operator=(const DefaultDeviceWatcher&) = delete;

    // Returns promptly: a wait between polls ends at once.
    void Stop();

    // The sound cards the system knows, as one text.
    static std::string ProbeOutputDevices();

private:
    void Run();

    Probe probe_;
    std::function<void()> changed_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace ostra
