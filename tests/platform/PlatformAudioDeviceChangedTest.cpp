/*
 * Checks that a device change reported by the audio back end reaches the handlers subscribed on
 * Platform, and that handlers can come and go during a notification. Add returns a token, and
 * Remove with that token ends the subscription. Handlers capture locals by reference, so each one
 * has to be removed before its test returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Platform.h"
#include "platform/audio/WasapiAudioStream.h"

using ostra::AudioDeviceChangedEvent;
using ostra::Platform;

TEST(PlatformAudioDeviceChanged, BackEndNotificationReachesEverySubscribedHandler)
{
    int first = 0, second = 0;
    auto firstToken = Platform::AudioDeviceChanged.Add([&] { ++first; });
    auto secondToken = Platform::AudioDeviceChanged.Add([&] { ++second; });

    ostra::WasapiAudioStream::CoreAudioInitialize(&Platform::CoreAudio_DefaultDeviceChanged);
    // Fetches the handler just installed and calls it, as the back end would, so no real device
    // has to change.
    ostra::WasapiAudioStream::DeviceChangedHandler()();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    Platform::AudioDeviceChanged.Remove(firstToken);
    Platform::CoreAudio_DefaultDeviceChanged();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    Platform::AudioDeviceChanged.Remove(secondToken);
    Platform::CoreAudio_DefaultDeviceChanged();
    EXPECT_EQ(second, 2);
    ostra::WasapiAudioStream::CoreAudioShutdown();
}

TEST(PlatformAudioDeviceChanged, HandlersChangeWhileTheBackEndNotifies)
{
    AudioDeviceChangedEvent event;
    std::atomic<int> calls{0};
    auto permanent = event.Add([&] { ++calls; });
    std::atomic<bool> done{false};
    std::thread notifier([&] {
        while (!done)
            event.Raise();
    });
    for (int i = 0; i < 2000; ++i) {
        auto token = event.Add([&] { ++calls; });
        event.Remove(token);
    }
    // Ends the notifier's loop; joining it then makes the counts below stable.
    done = true;
    notifier.join();

    // How often the loop raised the event depends on timing, so only the difference made by one
    // more Raise can be checked.
    int before = calls;
    event.Raise();
    EXPECT_EQ(calls - before, 1) << "only the permanent handler is left";
    event.Remove(permanent);
}
