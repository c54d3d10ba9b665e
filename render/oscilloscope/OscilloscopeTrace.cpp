/*
 * Collects mono samples in a ring and turns them into a trace once every GeometryUpdateFrequency
 * frames. Each trace is centred on the trigger found by the update before, because the samples
 * following a new trigger may not be there yet. Readers get a view into geometryBuffer, not a
 * copy, located by the published word.
 */
#include "render/oscilloscope/OscilloscopeTrace.h"

#include <algorithm>
#include <cmath>

#include "platform/settings/Settings.h"

namespace ostra {

OscilloscopeTrace::OscilloscopeTrace()
    : sampleBuffer(BufferSize, 0.0f), geometryBuffer(GeometryBufferSize, 0.0f),
      triggerFunction(sampleBuffer, true)
{
}

void OscilloscopeTrace::AddFrame(std::span<const float> stereo, bool frameClipped, double now)
{
    const int frameStart = sampleBufferPos;
    if (frameClipped)
        clipped.store(true, std::memory_order_relaxed);
    // An odd last sample has no partner and is ignored.
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        float mono = (stereo[i] + stereo[i + 1]) * 0.5f;
        if (!std::isfinite(mono))
            mono = 0.0f;
        sampleBuffer[size_t(sampleBufferPos)] = mono;
        // Frames of 32 never straddle the end, but a shorter one might.
        if (++sampleBufferPos == BufferSize)
            sampleBufferPos = 0;
    }
    if (++updateCount == GeometryUpdateFrequency)
        UpdateTrace(frameStart, now);
}

void OscilloscopeTrace::UpdateTrace(int frameStart, double now)
{
    // With frames of 32 stereo pairs, 24 frames bring 768 samples, so the search covers just what
    // arrived since the last update. Without a crossing the newest frame's start serves instead.
    int trigger = triggerFunction.Detect(lastSampleBufferPos, NumTracePoints);
    if (trigger < 0)
        trigger = frameStart;

    // The previous trigger's 384 following samples have all arrived by now.
    if (geometryBufferPos + TraceFloats >= GeometryBufferSize)
        geometryBufferPos = 0;
    // Half the trace lies before the trigger: a trigger at 100 starts at -284, which wraps to
    // 16100.
    int s = lastTrigger - NumTracePoints / 2;
    if (s < 0)
        s += BufferSize;
    const float scale = Settings::OscilloscopeScale;
    bool audible = false;
    // Slots are 1536 floats apart; 21 fit, the last starting at 30720.
    float* slot = geometryBuffer.data() + geometryBufferPos;
    for (int i = 0; i < NumTracePoints; ++i) {
        const float sample = sampleBuffer[size_t(s)];
        slot[2 * i] = float(i) / float(NumTracePoints - 1);
        slot[2 * i + 1] = std::clamp(sample * scale, -1.0f, 1.0f);
        // Tested before scaling, so the display scale cannot change what counts as silence. A
        // silent trace is published with size 0, which readers see as no geometry.
        audible |= std::abs(sample) > SilenceThreshold;
        s = (s + 1) % BufferSize;
    }
    // Stored after the slot is filled, so a reader that acquires this word also sees the finished
    // points.
    published.store(PackSpan(geometryBufferPos, audible ? TraceFloats : 0), std::memory_order_release);
    geometryBufferPos += TraceFloats;

    updateCount = 0;
    lastTrigger = trigger;
    lastSampleBufferPos = sampleBufferPos;
    lastClipTime.store(clipped.exchange(false, std::memory_order_relaxed) ? now : NoClipTime,
                       std::memory_order_relaxed);
}

std::span<const float> OscilloscopeTrace::GetGeometry(double& clipTime) const
{
    const uint64_t word = published.load(std::memory_order_acquire);
    clipTime = lastClipTime.load(std::memory_order_relaxed);
    return {geometryBuffer.data() + SpanIndex(word), size_t(SpanSize(word))};
}

void OscilloscopeTrace::Clear()
{
    // The index is kept and only the size becomes 0, which is enough to make the geometry invalid.
    published.store(PackSpan(SpanIndex(published.load(std::memory_order_relaxed)), 0), std::memory_order_release);
    lastClipTime.store(NoClipTime, std::memory_order_relaxed);
    clipped.store(false, std::memory_order_relaxed);
}

} // namespace ostra
