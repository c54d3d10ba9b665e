#pragma once
// The worker side of the oscilloscope: folds audio frames to mono into a ring
// of samples and, every 24 frames, writes a 768-point trace around the
// previous trigger into the next free slot of a ring of traces, then
// publishes that slot. A published slot is not rewritten for 20 more
// updates, long enough for the UI thread to finish drawing it.
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "render/oscilloscope/OscilloscopeTrigger.h"

namespace ostra {

class OscilloscopeTrace {
public:
    static constexpr int BufferSize = 16384;
    static constexpr int GeometryBufferSize = 32768;
    static constexpr int GeometryUpdateFrequency = 24;
    static constexpr int NumTracePoints = 768;
    static constexpr int TraceFloats = NumTracePoints * 2;
    static constexpr float SilenceThreshold = 0.01f;
    static constexpr double NoClipTime = -1000.0;

    OscilloscopeTrace();

    // One frame of interleaved stereo samples; now is the clock reading an
    // update that saw clipping records. Runs on the worker thread only.
    void AddFrame(std::span<const float> stereo, bool frameClipped, double now);

    // Safe from any thread: the slot's index and size are read in one word.
    std::span<const float> GetGeometry(double& lastClipTime) const;
    bool HasValidGeometry() const { return SpanSize(published.load(std::memory_order_acquire)) > 0; }
    void Clear();
    void ClearClipped() { clipped.store(false, std::memory_order_relaxed); }

private:
    static uint64_t PackSpan(int index, int size) { return uint64_t(uint32_t(index)) << 32 | uint32_t(size); }
    static int SpanIndex(uint64_t word) { return int(word >> 32); }
    static int SpanSize(uint64_t word) { return int(word & 0xFFFFFFFFu); }
    void UpdateTrace(int frameStart, double now);

    std::vector<float> sampleBuffer;
    std::vector<float> geometryBuffer;
    PeakSpeedTrigger triggerFunction;
    std::atomic<uint64_t> published{0};
    std::atomic<double> lastClipTime{NoClipTime};
    int updateCount = 0;
    int sampleBufferPos = 0;
    int lastSampleBufferPos = 0;
    int lastTrigger = 0;
    int geometryBufferPos = 0;
    // Cleared from the UI thread by Clear and Stop, set by the worker.
    std::atomic<bool> clipped{false};
};

} // namespace ostra
