/*
 * Checks the oscilloscope from the inside out: trigger detectors on a fixed wave, then the trace
 * that turns stereo frames into points, then the renderer that queues pooled buffers for a trace,
 * and last the colour and text helpers. A trace publishes an update after 24 frames, so the tests
 * feed frames in groups of that size. Renderer tests either drain the queue by hand, with
 * StartWithoutWorker and ProcessQueuedFrames, or let Start run a worker. Buffers are reference
 * counted, so reference and free counts show whether the queue took, kept or returned them.
 */
#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AlignedAudioBufferPool.h"
#include "platform/settings/Settings.h"
#include "render/oscilloscope/OscilloscopeDrawing.h"
#include "render/oscilloscope/OscilloscopeRenderer.h"
#include "render/oscilloscope/OscilloscopeTrace.h"
#include "render/oscilloscope/OscilloscopeTrigger.h"
#include "render/Theme.h"

namespace ostra {
namespace {

// Counts sample frames per channel; an interleaved stereo vector holds twice as many floats.
constexpr int kFrameSamples = AlignedAudioBuffer::MaxFrames;

// Interleaved stereo frames of one mono signal, sample n = f(n).
template <typename Signal>
std::vector<float> StereoFrame(int firstSample, Signal signal)
{
    std::vector<float> stereo;
    for (int i = 0; i < kFrameSamples; ++i) {
        const float v = signal(firstSample + i);
        stereo.push_back(v);
        stereo.push_back(v);
    }
    return stereo;
}

// One period tabled, so every period has bit-identical samples.
float Sine100(int n)
{
    // The table is built once, on the first call. The index n must not be negative, since the
    // remainder would then be negative too and the cast would turn it into a huge index.
    static const std::vector<float> period = [] {
        std::vector<float> table(100);
        for (int i = 0; i < 100; ++i)
            table[size_t(i)] = 0.4f * float(std::sin(2.0 * std::numbers::pi * i / 100.0));
        return table;
    }();
    return period[size_t(n % 100)];
}

TEST(OscilloscopeTriggers, PeakSpeedTakesTheHighestLobeAndTheSoonestOfEqualPeaks)
{
    // Crossings at 2, 8 and 14; lobes peak at 0.5, 0.9 and 0.9 (the last one
    // reached one sample sooner after its crossing).
    const std::vector<float> wav = {0.3f, -0.2f, 0.1f, 0.5f, 0.2f, -0.1f, -0.3f, -0.1f, 0.2f, 0.4f,
                                    0.9f, 0.1f,  -0.5f, -0.2f, 0.3f, 0.9f, 0.2f,  -0.4f, -0.1f, -0.1f};
    const PeakSpeedTrigger peak(wav, false);
    // The arguments are a start and a number of samples. Crossing 8 peaks at sample 10, two
    // samples on, and crossing 14 at sample 15, one sample on, so the tie at 0.9 goes to 14.
    EXPECT_EQ(peak.Detect(0, 20), 14);
    // Twelve samples end at index 11, before the crossing at 14, so 8 wins with 0.9 against 0.5.
    EXPECT_EQ(peak.Detect(0, 12), 8);
    EXPECT_EQ(peak.Detect(0, 0), -1);
    const RisingEdgeTrigger rising(wav, false);
    EXPECT_EQ(rising.Detect(0, 20), 2);
    // Samples 3 and 4 are already positive, which is no crossing; the wave has to fall to zero or
    // below before index 8 can count.
    EXPECT_EQ(rising.Detect(3, 17), 8);
    const std::vector<float> silence(64, 0.0f);
    EXPECT_EQ(PeakSpeedTrigger(silence, true).Detect(10, 32), -1);
    EXPECT_EQ(RisingEdgeTrigger(silence, true).Detect(10, 32), -1);

    // Circular indices wrap; distances across the end count the wrap.
    const PeakSpeedTrigger ring(wav, true);
    // With 20 samples, 18 + 5 = 23 wraps to 3, and going from 18 to 2 is 2 - 18 + 20 = 4 steps.
    EXPECT_EQ(ring.IncrementIndex(18, 5), 3);
    EXPECT_EQ(ring.MeasureDistance(18, 2), 4);
    // Across the seam the wave also rises from -0.1 at 19 to 0.3 at 0, but that lobe is lower than
    // the 0.5 reached at index 3.
    EXPECT_EQ(ring.Detect(16, 8), 2); // 16..3 wrapping: the crossing at 2
}

TEST(OscilloscopeTraces, ASineGivesTracesStartingBeforeARisingCrossingThatLineUp)
{
    OscilloscopeTrace trace;
    std::vector<std::vector<float>> traces;
    int n = 0;
    for (int frame = 0; frame < 24 * 8; ++frame) {
        trace.AddFrame(StereoFrame(n, Sine100), false, 0.0);
        // The sample number runs on across frames and updates, so the trace sees one unbroken
        // sine.
        n += kFrameSamples;
        if (frame % 24 == 23) {
            double clip = 0.0;
            const std::span<const float> geometry = trace.GetGeometry(clip);
            EXPECT_EQ(clip, OscilloscopeTrace::NoClipTime);
            // The points are copied because the span refers to a slot the trace owns and later
            // writes again.
            traces.emplace_back(geometry.begin(), geometry.end());
        }
    }
    // The first update traces around position 0, before any trigger was
    // found; the second reaches back before the first sample.
    ASSERT_EQ(traces.size(), 8u);
    for (size_t t = 2; t < traces.size(); ++t) {
        SCOPED_TRACE(t);
        const std::vector<float>& points = traces[t];
        ASSERT_EQ(points.size(), size_t(OscilloscopeTrace::TraceFloats));
        EXPECT_FLOAT_EQ(points[0], 0.0f);
        // Points are x, y pairs, so x of point i sits at 2 * i and y right after it. The 768
        // points spread x evenly from 0 to 1, hence i / 767.
        EXPECT_FLOAT_EQ(points[2 * 767], 1.0f);
        EXPECT_FLOAT_EQ(points[2 * 100], 100.0f / 767.0f);
        // Point 384 is the trigger: the first positive sample after a run of
        // non-positive ones, with the scale of 2 applied.
        EXPECT_LE(points[2 * 383 + 1], 0.0f);
        EXPECT_GT(points[2 * 384 + 1], 0.0f);
        // Every trace shows the same phase.
        for (int i = 0; i < OscilloscopeTrace::NumTracePoints; ++i)
            ASSERT_FLOAT_EQ(points[2 * i + 1], traces[2][2 * i + 1]) << i;
    }
}

TEST(OscilloscopeTraces, LoudSamplesClampSilenceHidesAndClipsAreStamped)
{
    const float savedScale = Settings::OscilloscopeScale;
    // The scale is shared by all traces, so it is pinned for the expected values below and put
    // back at the end.
    Settings::OscilloscopeScale = 2.0f;
    OscilloscopeTrace trace;
    // A constant 0.005 is 0.01 after scaling, which is too quiet to count as a signal, so a full
    // update still yields no geometry.
    for (int frame = 0; frame < 24; ++frame)
        trace.AddFrame(StereoFrame(0, [](int) { return 0.005f; }), false, 1.0);
    EXPECT_FALSE(trace.HasValidGeometry());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int frame = 0; frame < 24; ++frame)
        trace.AddFrame(StereoFrame(0, [nan](int n) { return n % 2 ? 0.75f : nan; }), frame == 3, 5.0);
    double clip = 0.0;
    const std::span<const float> geometry = trace.GetGeometry(clip);
    ASSERT_TRUE(trace.HasValidGeometry());
    EXPECT_EQ(clip, 5.0);
    bool sawTop = false, sawZero = false;
    for (int i = 0; i < OscilloscopeTrace::NumTracePoints; ++i) {
        sawTop |= geometry[size_t(2 * i + 1)] == 1.0f;
        sawZero |= geometry[size_t(2 * i + 1)] == 0.0f;
    }
    EXPECT_TRUE(sawTop) << "0.75 x 2 clamps to the top edge";
    EXPECT_TRUE(sawZero) << "NaN is stored as 0";

    for (int frame = 0; frame < 24; ++frame)
        trace.AddFrame(StereoFrame(0, [](int) { return 0.5f; }), false, 6.0);
    trace.GetGeometry(clip);
    EXPECT_EQ(clip, OscilloscopeTrace::NoClipTime) << "an update without clipping forgets the clip";
    trace.Clear();
    EXPECT_FALSE(trace.HasValidGeometry());
    Settings::OscilloscopeScale = savedScale;
}

TEST(OscilloscopeTraces, APublishedSlotIsNotRewrittenForTwentyUpdates)
{
    OscilloscopeTrace trace;
    double clip = 0.0;
    const float* firstSlot = nullptr;
    std::vector<float> firstCopy;
    // Updates 1 to 20 must publish elsewhere and leave the first slot's floats untouched; update
    // 21 returns to it. A reader can thus go on using a span without a copy for twenty further
    // updates, but no longer.
    for (int update = 0; update < 22; ++update) {
        for (int frame = 0; frame < 24; ++frame)
            trace.AddFrame(StereoFrame(update * 1000 + frame * kFrameSamples, Sine100), false, 0.0);
        const std::span<const float> geometry = trace.GetGeometry(clip);
        if (update == 0) {
            firstSlot = geometry.data();
            firstCopy.assign(geometry.begin(), geometry.end());
        } else if (update <= 20) {
            EXPECT_NE(geometry.data(), firstSlot) << update;
            EXPECT_TRUE(std::equal(firstCopy.begin(), firstCopy.end(), firstSlot)) << update;
        } else {
            EXPECT_EQ(geometry.data(), firstSlot) << "the ring of 21 slots comes round";
        }
    }
}

class PooledFrames {
public:
    // A frame from the pool with the player's own reference, which the
    // player drops once it has handed the frame on.
    AlignedAudioBuffer* Frame(float value)
    {
        AlignedAudioBuffer* buffer = AlignedAudioBufferPool::Get(kFrameSamples, false);
        // The whole span is written, so a frame's contents do not depend on what the pool's buffer
        // held before.
        for (float& s : buffer->Span())
            s = value;
        return buffer;
    }
};

TEST(OscilloscopeRendererQueue, TheFortyNinthFrameIsDroppedAndItsClipCarried)
{
    // The function passed in is the clock, fixed at 7.0 so that a clip stamp can be compared
    // exactly.
    OscilloscopeRenderer scope([] { return 7.0; });
    PooledFrames frames;
    // Without a worker nothing leaves the queue until ProcessQueuedFrames, so the 48 places fill
    // in a fixed way.
    scope.StartWithoutWorker();
    const int freeBefore = AlignedAudioBufferPool::FreeCount();
    std::vector<AlignedAudioBuffer*> held;
    for (int i = 0; i < 49; ++i) {
        AlignedAudioBuffer* buffer = frames.Frame(0.5f);
        scope.AddSamples(buffer, i == 48, 0);
        // The player holds one reference and the queue adds its own, so 2 means accepted and 1
        // means dropped. This has to be read before Release, after which a dropped buffer belongs
        // to the pool again.
        EXPECT_EQ(buffer->RefCount(), i < 48 ? 2 : 1) << i;
        buffer->Release();
    }
    // The 48 queued frames make two complete updates, neither of which may show the clip of the
    // dropped frame.
    scope.ProcessQueuedFrames();
    double clip = 0.0;
    scope.GetGeometry(clip);
    EXPECT_EQ(clip, OscilloscopeTrace::NoClipTime) << "the dropped frame's clip waits for the next queued frame";

    // None of these frames is marked as clipping, so a stamp of 7.0 can come only from the clip
    // carried over.
    for (int i = 0; i < 24; ++i) {
        AlignedAudioBuffer* buffer = frames.Frame(0.5f);
        scope.AddSamples(buffer, false, 0);
        buffer->Release();
    }
    scope.ProcessQueuedFrames();
    scope.GetGeometry(clip);
    EXPECT_EQ(clip, 7.0);
    scope.Stop();
    EXPECT_GE(AlignedAudioBufferPool::FreeCount(), freeBefore);
}

TEST(OscilloscopeRendererQueue, StopReturnsEveryQueuedBufferAndAStoppedScopeTakesNone)
{
    OscilloscopeRenderer scope;
    PooledFrames frames;
    std::vector<AlignedAudioBuffer*> buffers;
    for (int i = 0; i < 30; ++i)
        buffers.push_back(frames.Frame(0.1f));
    // The count is taken after the 30 buffers have left the pool, so it should rise by exactly 30
    // once the queue lets go. Thirty frames fit in the queue, so none is dropped on the way.
    const int freeBefore = AlignedAudioBufferPool::FreeCount();
    scope.StartWithoutWorker();
    for (AlignedAudioBuffer* buffer : buffers) {
        scope.AddSamples(buffer, false, 0);
        buffer->Release();
    }
    EXPECT_EQ(AlignedAudioBufferPool::FreeCount(), freeBefore) << "the queue still holds them";
    scope.Stop();
    EXPECT_EQ(AlignedAudioBufferPool::FreeCount(), freeBefore + 30);

    // A reference count of 1 shows that the stopped scope took no reference, so this Release is
    // the last one.
    AlignedAudioBuffer* late = frames.Frame(0.1f);
    scope.AddSamples(late, true, 0);
    EXPECT_EQ(late->RefCount(), 1);
    late->Release();
}

TEST(OscilloscopeRendererQueue, TheWorkerTracesFramesFromARacingProducer)
{
    OscilloscopeRenderer scope;
    PooledFrames frames;
    const int freeBefore = AlignedAudioBufferPool::FreeCount();
    for (int round = 0; round < 20; ++round) {
        scope.Start();
        std::thread producer([&] {
            for (int i = 0; i < 2000; ++i) {
                AlignedAudioBuffer* buffer = frames.Frame(0.3f);
                scope.AddSamples(buffer, false, 0);
                buffer->Release();
            }
        });
        // The delay grows from 0 to 3,800 microseconds over the rounds, so Stop lands at different
        // points of the producer's run. Joining after Stop lets AddSamples meet a scope that is
        // running, stopping or stopped.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * round));
        scope.Stop();
        producer.join();
    }
    // A buffer whose reference was lost on one of those paths would never come back and the count
    // would fall short. The comparison allows for a pool that has grown meanwhile.
    EXPECT_GE(AlignedAudioBufferPool::FreeCount(), freeBefore);
    scope.Start();
    // An update needs 24 frames, so 200 paced attempts leave the worker ample time, and the loop
    // ends as soon as a trace appears. It also shows that the scope can be started again after
    // repeated stops.
    for (int i = 0; i < 200 && !scope.HasValidGeometry(); ++i) {
        AlignedAudioBuffer* buffer = frames.Frame(0.3f);
        scope.AddSamples(buffer, false, 0);
        buffer->Release();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_TRUE(scope.HasValidGeometry());
    scope.Stop();
}

TEST(OscilloscopeDrawingColours, ClipRedFadesToGreyAndCpuTextIgnoresTheLocale)
{
    EXPECT_EQ(OscilloscopeDrawing::TraceColor(10.0, 10.0), Color::FromArgb(240, 96, 96));
    // The fade takes a quarter of a second: at 0.125 it is halfway, with red at (240 + 180) / 2 =
    // 210, and a much older clip stays grey.
    EXPECT_EQ(OscilloscopeDrawing::TraceColor(10.0, 10.25), Theme::LightGreyColor1);
    EXPECT_EQ(OscilloscopeDrawing::TraceColor(-1000.0, 3.0), Theme::LightGreyColor1);
    const Color halfway = OscilloscopeDrawing::TraceColor(10.0, 10.125);
    EXPECT_NEAR(halfway.R(), (240 + 180) / 2, 1);
    EXPECT_EQ(OscilloscopeDrawing::FormatCpuUsage(0.125f), "CPU 12.5%");
    EXPECT_EQ(OscilloscopeDrawing::FormatCpuUsage(0.0f), "CPU 0.0%");
    // Usage is not capped at 100 percent: 1.5 prints as 150.0.
    EXPECT_EQ(OscilloscopeDrawing::FormatCpuUsage(1.5f), "CPU 150.0%");
}

} // namespace
} // namespace ostra
