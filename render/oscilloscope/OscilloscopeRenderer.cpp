/*
 * Hands audio buffers from AddSamples to a worker through a bounded queue, with one reference held
 * for each queued buffer. ProcessQueuedFrames gives that reference back after the trace has read
 * the samples, and ReleaseQueuedFrames does so without reading them. Stop closes the intake first,
 * waits for producers, joins the worker and only then drains the rest.
 */
#include "render/oscilloscope/OscilloscopeRenderer.h"

#include <pthread.h>

#include <string>

#include "platform/Platform.h"
#include "platform/audio/AlignedAudioBuffer.h"

namespace ostra {

OscilloscopeRenderer::OscilloscopeRenderer(Clock clock)
    : clock(clock ? std::move(clock) : Clock(&Platform::TimeSeconds))
{
}

OscilloscopeRenderer::~OscilloscopeRenderer() { Stop(); }

void OscilloscopeRenderer::Start()
{
    if (running.load())
        return;
    // Left set by an earlier Stop, this flag would end the new worker at its first wake.
    stopRequested.store(false);
    running.store(true);
    worker = std::thread([this] { RunWorker(); });
}

void OscilloscopeRenderer::StartWithoutWorker()
{
    if (!running.load())
        running.store(true);
}

void OscilloscopeRenderer::Stop()
{
    if (!running.load())
        return;
    running.store(false);
    // A producer that saw the renderer running finishes its push before the
    // queue is drained, so no buffer is left behind in it.
    while (activeProducers.load() != 0)
        std::this_thread::yield();
    if (worker.joinable()) {
        // Set before the wake, because the worker tests it only after waking; the other way round
        // it could go back to sleep and the join would hang.
        stopRequested.store(true);
        WakeWorker();
        worker.join();
    }
    ReleaseQueuedFrames();
    trace.ClearClipped();
}

void OscilloscopeRenderer::AddSamples(AlignedAudioBuffer* samples, bool clipped, int32_t triggerSample)
{
    // Counted before running is tested: either Stop sees this producer and waits, or the producer
    // sees running as false and queues nothing.
    activeProducers.fetch_add(1);
    bool queued = false;
    if (running.load()) {
        // Reserving a place before pushing keeps concurrent producers within the limit; a failed
        // attempt gives its place back below.
        if (queuedCount.fetch_add(1) < MaxQueuedFrames) {
            // Taken before the push, since the worker may pop and release the buffer at once.
            samples->AddRef();
            const bool carriedClip = markNextSampleClipped.exchange(false, std::memory_order_relaxed);
            queued = sampleQueue.TryPush({samples, triggerSample, clipped || carriedClip});
            if (queued) {
                WakeWorker();
            } else {
                samples->Release();
                clipped |= carriedClip;
            }
        }
        if (!queued)
            queuedCount.fetch_sub(1);
    }
    // A dropped frame's clip shows on the next frame that is queued.
    if (!queued && clipped)
        markNextSampleClipped.store(true, std::memory_order_relaxed);
    activeProducers.fetch_sub(1);
}

void OscilloscopeRenderer::WakeWorker()
{
    samplesSignal.store(true, std::memory_order_release);
    samplesSignal.notify_one();
}

void OscilloscopeRenderer::RunWorker()
{
    // Linux rejects thread names above 15 characters, so this becomes "OscilloscopeThr".
    const std::string name = std::string(ThreadName).substr(0, 15);
    pthread_setname_np(pthread_self(), name.c_str());
    for (;;) {
        samplesSignal.wait(false, std::memory_order_acquire);
        // Cleared before draining, so a push during the drain sets it again and the next wait
        // returns at once. One wake may cover several frames.
        samplesSignal.store(false, std::memory_order_relaxed);
        if (stopRequested.load())
            return;
        ProcessQueuedFrames();
    }
}

void OscilloscopeRenderer::ProcessQueuedFrames()
{
    QueuedSamples frame;
    while (sampleQueue.TryPop(frame)) {
        queuedCount.fetch_sub(1);
        trace.AddFrame(frame.samples->Span(), frame.clipped, clock());
        frame.samples->Release();
    }
}

void OscilloscopeRenderer::ReleaseQueuedFrames()
{
    QueuedSamples frame;
    while (sampleQueue.TryPop(frame)) {
        queuedCount.fetch_sub(1);
        frame.samples->Release();
    }
}

} // namespace ostra
