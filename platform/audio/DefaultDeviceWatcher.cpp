#include "platform/audio/DefaultDeviceWatcher.h"

#include <cstdlib>

#include <alsa/asoundlib.h>

#include "platform/audio/QuietAlsa.h"
#include "platform/audio/ThreadName.h"

namespace ostra {

DefaultDeviceWatcher::DefaultDeviceWatcher(Probe probe, std::function<void()> changed,
                                           std::chrono::milliseconds interval)
    : probe_(std::move(probe)), changed_(std::move(changed)), interval_(interval)
{
    thread_ = std::thread([this] { Run(); });
}

void DefaultDeviceWatcher::Stop()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void DefaultDeviceWatcher::Run()
{
    SetCurrentThreadName("AudioDevWatch");
    std::string last = probe_();
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, interval_, [this] { return quit_; })) {
        lock.unlock();
        std::string now = probe_();
        const bool differs = now != last;
        last = std::move(now);
        if (differs && changed_)
            changed_();
        lock.lock();
    }
}

std::string DefaultDeviceWatcher::ProbeOutputDevices()
{
    // The list of sound cards, read from ALSA without opening any device: a
    // probe that opened devices would find the program's own stream busy and
    // report a change that is none.
    QuietAlsa quiet;
    std::string description;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        char* name = nullptr;
        description += std::to_string(card) + ':';
        if (snd_card_get_name(card, &name) == 0 && name) {
            description += name;
            free(name);
        }
        description += '\n';
    }
    return description;
}

} // namespace ostra
