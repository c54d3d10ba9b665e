// One busy frame of the renderer: 255 clip regions nested up to six deep
// (a third rounded, a tenth dithered) and 20,000 quads written through the
// batch interface over the three clipped layers, with a layer shadow and a
// layer blur. On the recording back end it measures the renderer's own CPU
// work against a 16.7 ms frame (target: under 0.6 ms, 3.6 %) and checks that
// a warm frame allocates nothing; through OpenGL at 1280 x 720 it reports the
// share of the frame the whole pipeline takes (software rasteriser under
// Xvfb, so no target).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "render/CommandList.h"
#include "render/RecordingBackend.h"
#include "render/gl/GL.h"
#include "render/gl/Graphics.h"
#include "tests/support/AllocationProbe.h"

namespace {

using namespace ostra;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRegions = 255;
constexpr int kMaxNesting = 6;
constexpr int kQuads = 20000;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

void AddQuad(CommandList& list, float x, float y, float w, float h, Color color)
{
    list.GetPolygonBatch(4, 6)->AddQuad(x, y, x + w, y + h, color, list.Graphics().DepthValue());
}

struct RegionSpec {
    float x, y, w, h;
    float ditherAlpha;
    int radius;
    bool closesTree; // pop the open regions before pushing this one
};

struct QuadSpec {
    float x, y;
    Color color;
    GraphicsLayer layer;
};

// The frame's layout, built once so the timed loop measures the renderer,
// not the arithmetic that places the quads.
struct BusyFrame {
    std::vector<RegionSpec> regions;
    std::vector<std::vector<QuadSpec>> quads; // per region

    BusyFrame()
    {
        int quadsLeft = kQuads;
        for (int i = 0; i < kRegions; i++) {
            const int depth = i % kMaxNesting;
            const int tree = i / kMaxNesting;
            const float x = float(tree % 8 * 160 + depth * 10);
            const float y = float(tree / 8 % 6 * 120 + depth * 8);
            regions.push_back({x, y, 150.0f - depth * 20.0f, 110.0f - depth * 16.0f, i % 10 == 0 ? 0.5f : 1.0f,
                               i % 3 == 0 ? 6 : 0, depth == 0});
            const int count = quadsLeft / (kRegions - i);
            quadsLeft -= count;
            std::vector<QuadSpec>& inside = quads.emplace_back();
            for (int q = 0; q < count; q++)
                inside.push_back({x + float(q % 13) * 9.0f, y + float(q % 7) * 11.0f,
                                  Color(40 + q % 200, 90, 200 - q % 150, 255), GraphicsLayer(q % 3)});
        }
    }

    // Records the frame between BeginDrawFrame and EndDrawFrame.
    void Record(GraphicsBase& g) const
    {
        int open = 0;
        for (size_t i = 0; i < regions.size(); i++) {
            const RegionSpec& r = regions[i];
            if (r.closesTree) {
                for (; open > 0; open--)
                    g.PopClipRegion();
            }
            g.PushClipRegion(r.x, r.y, r.w, r.h, r.ditherAlpha, r.radius);
            open++;
            for (const QuadSpec& q : quads[i])
                AddQuad(g.GetCommandList(q.layer), q.x, q.y, 8, 10, q.color);
        }
        for (; open > 0; open--)
            g.PopClipRegion();
        g.SetLayerShadow(1, 0.4f);
        g.SetLayerBlur(1, 0.5f);
    }
};

const BusyFrame& Frame()
{
    static const BusyFrame frame;
    return frame;
}

void DrawBusyFrame(GraphicsBase& g)
{
    g.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color(22, 24, 31));
    Frame().Record(g);
    g.EndDrawFrame();
}

void ReportFrame(benchmark::State& state, Clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double perFrame = seconds / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["frame_percent"] = 100.0 * perFrame / kFrameBudgetSeconds;
}

void BM_RenderFrameRecording(benchmark::State& state)
{
    DpiScaling dpi;
    RecordingBackend graphics(dpi);
    DrawBusyFrame(graphics);
    DrawBusyFrame(graphics);
    size_t allocated = 0;
    {
        ostra::testing::AllocationProbe probe;
        DrawBusyFrame(graphics);
        allocated = probe.Largest();
    }
    const auto start = Clock::now();
    for (auto _ : state)
        DrawBusyFrame(graphics);
    ReportFrame(state, start);
    state.counters["draw_calls"] = graphics.DrawCalls();
    state.counters["regions"] = double(graphics.ClipRegions().size());
    state.counters["warm_alloc_bytes"] = double(allocated);
}
BENCHMARK(BM_RenderFrameRecording)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_RenderFrameOpenGL(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") || !glfwInit()) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, 0);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "render_frame", nullptr, nullptr);
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 context");
        glfwTerminate();
        return;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    GL::StaticInitialize(glfwGetProcAddress, false);
    {
        DpiScaling dpi;
        Graphics graphics(dpi);
        DrawBusyFrame(graphics);
        GL::Finish();
        const auto start = Clock::now();
        for (auto _ : state) {
            DrawBusyFrame(graphics);
            GL::Finish();
        }
        ReportFrame(state, start);
        graphics.Dispose();
    }
    GL::Reset();
    glfwDestroyWindow(window);
    glfwTerminate();
}
BENCHMARK(BM_RenderFrameOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
