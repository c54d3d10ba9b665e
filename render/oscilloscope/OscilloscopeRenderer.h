#pragma once
// The song's live oscilloscope: audio threads hand over every rendered frame
// (never waiting, never allocating), a worker thread folds them into traces,
// and the UI thread draws the latest published trace.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

#include "engine/players/IOscilloscope.h"
#include "render/oscilloscope/FrameQueue.h"
#include "render/oscilloscope/OscilloscopeTrace.h"

namespace ostra {

class OscilloscopeRenderer : public IOscilloscope {
public:
    static constexpr int MaxQueuedFrames = 48;
    static constexpr const char* ThreadName = "OscilloscopeThread";
    using Clock = std::function<double()>;

    // The clock stamps updates that saw clipping; the window's clock by default.
    explicit OscilloscopeRenderer(Clock clock = {});
    ~OscilloscopeRenderer() override;
    OscilloscopeRenderer(const OscilloscopeRenderer&) = delete;
    OscilloscopeRenderer& operator=(const OscilloscopeRenderer&) = delete;

    void Start();
    // Ends the worker and hands every still-queued buffer back.
    void Stop();
    bool IsRunning() const { return running.load(); }

    void AddSamples(AlignedAudioBuffer* samples, bool clipped, int32_t triggerSample) override;

    void Clear() { trace.Clear(); }
    bool HasValidGeometry() const { return trace.HasValidGeometry(); }
    std::span<const float> GetGeometry(double& lastClipTime) const { return trace.GetGeometry(lastClipTime); }

    // For tests that need to hold frames in the queue: accepts frames as if
    // running but leaves them queued until ProcessQueuedFrames.
    void StartWithoutWorker();
    void ProcessQueuedFrames();

private:
    void RunWorker();
    void ReleaseQueuedFrames();
    void WakeWorker();

    Clock clock;
    FrameQueue sampleQueue;
    OscilloscopeTrace trace;
    std::thread worker;
    std::atomic<bool> running{false};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> samplesSignal{false};
    std::atomic<int> queuedCount{0};
    std::atomic<int> activeProducers{0};
    std::atomic<bool> markNextSampleClipped{false};
};

} // namespace ostra
