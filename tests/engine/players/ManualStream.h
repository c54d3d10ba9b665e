#pragma once
// An output stream on a device driven by hand: nothing is rendered until
// the test feeds it, and `Feed` returns once the stream thread has written
// the audio frames asked for and gone idle again.
#include <chrono>
#include <memory>
#include <numeric>
#include <thread>

#include "platform/audio/ManualAudioOutputDevice.h"
#include "platform/audio/WasapiAudioStream.h"

namespace ostra::test {

class ManualStream {
public:
    ManualStream()
    {
        auto made = std::make_unique<ManualAudioOutputDevice>(2, 1 << 20, 0);
        device = made.get();
        stream = WasapiAudioStream::Create(std::move(made), 48000, true);
    }

    int64_t WrittenFrames()
    {
        const auto sizes = device->Snapshot().writeSizes;
        return std::accumulate(sizes.begin(), sizes.end(), int64_t(0));
    }

    // Lets the stream thread render at least `audioFrames` frames of 32.
    bool Feed(int32_t audioFrames)
    {
        const int64_t target = WrittenFrames() + int64_t(audioFrames) * 32;
        device->SetFrameCapacity(audioFrames * 32 + 32);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (WrittenFrames() < target) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        device->SetFrameCapacity(0);
        // One more poll: the thread has seen the empty device and waits.
        const int32_t polls = device->Snapshot().capacityPolls;
        return device->WaitForPolls(polls + 2);
    }

    ManualAudioOutputDevice* device = nullptr;
    std::unique_ptr<WasapiAudioStream> stream;
};

} // namespace ostra::test
