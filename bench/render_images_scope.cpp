// Images, vector icons and the oscilloscope, one core:
// - 5,000 atlas icons from two atlases and 200 vector icons recorded and
//   handed over; target under 0.5 ms (3 % of a 16.7 ms frame), in two image
//   draw calls;
// - one AddSamples from the audio thread; target under 1 us (0.15 % of a
//   667 us audio frame);
// - one trace update (24 frames folded, trigger found, 768 points written);
//   target under 25 us;
// - the 768-point trace drawn into a command list; target under 60 us.
// Run pinned, for example
//   taskset -c 2 build/bench/render_images_scope --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/AlignedAudioBuffer.h"
#include "platform/audio/AlignedAudioBufferPool.h"
#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "render/TextureAtlas.h"
#include "render/oscilloscope/OscilloscopeRenderer.h"
#include "render/oscilloscope/OscilloscopeTrace.h"

namespace {

using namespace ostra;

constexpr int kAtlasIcons = 5000;
constexpr int kVectorIcons = 200;

struct Renderer {
    DpiScaling dpi;
    RecordingBackend graphics{dpi, true};
    TextureAtlas first{graphics, 31, 512, 512, {"a"}, {Rectangle(0, 0, 16, 16)}, true};
    TextureAtlas second{graphics, 32, 512, 512, {"b"}, {Rectangle(16, 0, 16, 16)}, true};
};

void BM_AtlasAndVectorIconsRecordedAndHandedOver(benchmark::State& state)
{
    Renderer r;
    const TextureAtlasRef icons[2] = {{&r.first, 0, 16, 16}, {&r.second, 0, 16, 16}};
    const int atlasIcons = int(state.range(0)), vectorIcons = int(state.range(1));
    int drawCalls = 0;
    for (auto _ : state) {
        r.graphics.BeginDrawFrame(Rectangle(0, 0, 1280, 720), true, Color::Black);
        CommandList& list = r.graphics.DefaultCommandList();
        for (int i = 0; i < atlasIcons; ++i)
            list.DrawTextureAtlas(icons[i & 1], float(i % 80 * 16), float(i / 80 % 45 * 16));
        for (int i = 0; i < vectorIcons; ++i)
            list.DrawVectorGraphics(i & 1 ? "OplWave0" : "SsgEnv2", Color::White, float(i % 20 * 60),
                                    float(i / 20 * 60), 12.0f);
        drawCalls = 0;
        for (const TextureDrawData& record : list.GetTextureDrawData())
            drawCalls += int(record.drawCalls.size());
        r.graphics.EndDrawFrame();
    }
    state.counters["image_draw_calls"] = drawCalls;
}
// The target case first, then each half alone.
BENCHMARK(BM_AtlasAndVectorIconsRecordedAndHandedOver)
    ->Args({kAtlasIcons, kVectorIcons})
    ->Args({kAtlasIcons, 0})
    ->Args({0, kVectorIcons})
    ->Unit(benchmark::kMicrosecond);

void BM_AddSamples(benchmark::State& state)
{
    OscilloscopeRenderer scope;
    scope.StartWithoutWorker();
    AlignedAudioBuffer* buffer = AlignedAudioBufferPool::Get(32, true);
    int added = 0;
    for (auto _ : state) {
        scope.AddSamples(buffer, false, 0);
        // Drain outside the timing so the queue never fills.
        if (++added == OscilloscopeRenderer::MaxQueuedFrames) {
            state.PauseTiming();
            scope.ProcessQueuedFrames();
            added = 0;
            state.ResumeTiming();
        }
    }
    scope.Stop();
    buffer->Release();
}
BENCHMARK(BM_AddSamples)->Unit(benchmark::kNanosecond);

void BM_TraceUpdate(benchmark::State& state)
{
    OscilloscopeTrace trace;
    std::vector<float> frame(64);
    int n = 0;
    for (auto _ : state) {
        for (int f = 0; f < OscilloscopeTrace::GeometryUpdateFrequency; ++f) {
            for (int i = 0; i < 32; ++i, ++n)
                frame[size_t(2 * i)] = frame[size_t(2 * i + 1)] = 0.4f * std::sin(float(n) * 0.0628f);
            trace.AddFrame(frame, false, 0.0);
        }
    }
}
BENCHMARK(BM_TraceUpdate)->Unit(benchmark::kMicrosecond);

void BM_TraceDrawn(benchmark::State& state)
{
    Renderer r;
    std::vector<float> points(OscilloscopeTrace::TraceFloats);
    for (int i = 0; i < OscilloscopeTrace::NumTracePoints; ++i) {
        points[size_t(2 * i)] = float(i) / 767.0f;
        points[size_t(2 * i + 1)] = 0.8f * std::sin(float(i) * 0.05f);
    }
    for (auto _ : state) {
        r.graphics.BeginDrawFrame(Rectangle(0, 0, 1280, 720), true, Color::Black);
        CommandList& list = r.graphics.DefaultCommandList();
        list.PushTransform(0, 30, 200, -30);
        list.DrawNiceSmoothLine(points, Color::White, 2, true, false, false);
        list.PopTransform();
        r.graphics.EndDrawFrame();
    }
}
BENCHMARK(BM_TraceDrawn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
