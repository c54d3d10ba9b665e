// Costs of the envelope editors, as shares of a 16.7 ms frame ("frame_%").
// The curve editor on a 10,000-vertex curve whose segments all bend, in a
// 1600 x 600 full editor. Targets: a redraw at best fit under 2 ms (12 %),
// at zoom 4 under 1 ms (6 %); hover picking under 20 us (0.12 %); a vertex
// drag step under 20 us; a creation move, which starts again from the curve
// before the drag, under 2 ms. The editor stands outside a window, so its
// caption is not drawn. The drags run real undo steps under the player
// write lock. The sequence editor redraws a 256-frame envelope, every bar in
// view, under 0.3 ms (1.8 %).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditor.h"
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"
#include "generators/GeneratorKinds.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/IAppStateSerializer.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "platform/settings/Settings.h"

namespace {

using namespace ostra;

using ostra::bench::kFrameSeconds;
using ostra::bench::TimeShare;

// Times redrawing, picking and dragging in two envelope editors that run without a window.
// CurveBench fills a curve with random vertices, attaches it to an editor and offers Record for
// one whole frame; the sequence benchmark builds the same kind of scene inside its own function.
// Each editor is subclassed only to hand out an undo manager owned by the scene, so edits have
// somewhere to record their steps. Drags are driven by direct calls in a fixed order: begin,
// Starting, a timed run of Updating, Ending, end.
constexpr int kVertices = 10000;
constexpr int kWidth = 1600;
constexpr int kHeight = 600;

// Stands in for the editor state that the undo manager asks for, and contributes no data. The
// section is closed only when opening it returned true, which keeps the two calls paired.
class NoAppState : public IAppStateSerializer {
public:
    void Serialize(ProjectBuffer& buffer, bool full) override
    {
        if (buffer.BeginOptionalSection(full))
            buffer.EndOptionalSection();
    }
};

class BenchCurveEditor : public CurveEnvelopeEditor {
public:
    // EnvelopeEditorPane is a virtual base, so this most derived class has to construct it itself;
    // the arguments that CurveEnvelopeEditor would pass to it are ignored.
    BenchCurveEditor(const ControlContext& ctx, UndoRedoManager& undo) : EnvelopeEditorPane(ctx, false),
        CurveEnvelopeEditor(ctx, false), undo(undo)
    {
    }
    UndoRedoManager* Undo() const override { return &undo; }

private:
    // Held by reference, so the manager must outlive the editor. CurveBench ensures this by
    // declaring undo before editor.
    UndoRedoManager& undo;
};

struct CurveBench {
    ostra::bench::BenchContext bench;
    Project project{true};
    NoAppState appState;
    // Takes the addresses of the two members above, which therefore have to be declared before it.
    UndoRedoManager undo{&project, &appState};
    CurveEnvelope* envelope = nullptr;
    std::unique_ptr<BenchCurveEditor> editor;

    CurveBench()
    {
        static const bool once = [] {
            Settings::InitEditorSettings();
            RegisterGeneratorKinds();
            return true;
        }();
        (void)once;
        Generator* generator = project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Square);
        const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Envelope);
        // The cast gives null if the created envelope is of another type, and the pointer is used
        // on the next line, so the type requested here must stay a curve type.
        envelope = dynamic_cast<CurveEnvelope*>(generator->CreateEnvelope(EnvelopeType::CustomCurve, param, false));
        Curve& curve = envelope->GetCurve();
        curve.Clear();
        // A fixed seed gives the same curve on every run of one build, so timings stay comparable
        // between runs.
        std::mt19937 random(43);
        std::uniform_real_distribution<float> value(envelope->MinValue(), envelope->MaxValue());
        std::uniform_real_distribution<float> power(-3.0f, 3.0f);
        // Times rise evenly from exactly 0 to exactly 1 because the divisor is 9,999, not 10,000:
        // vertex 0 lands on 0, vertex 9,999 on 1.
        for (int i = 0; i < kVertices; ++i)
            curve.AddVertex(PointF(float(i) / float(kVertices - 1), value(random)), power(random));
        editor = std::make_unique<BenchCurveEditor>(bench.context, undo);
        editor->Move(0, 0, kWidth, kHeight);
        editor->StartEditEnvelope(envelope);
    }

    CurveViewport& Viewport() { return editor->CurveEditor(); }

    void Record()
    {
        bench.graphics.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color(0, 0, 0));
        editor->Render(bench.graphics);
        bench.graphics.EndDrawFrame(false);
    }

    // A vertex in the middle of the view.
    int MiddleVertex()
    {
        // Goes from the middle pixel column to a time, and from there to a segment. The segment's
        // index then serves the caller as a vertex index.
        const int column = Viewport().Width() / 2;
        const float time = editor->PixelXToEnvelope(column);
        return envelope->GetCurve().GetSegmentAtTime(time);
    }
};

// Redraws at zoom X (0 for the best fit), a third of the way into the curve.
void RedrawAtZoom(benchmark::State& state, float zoom)
{
    CurveBench b;
    // Zero leaves the zoom as attaching the envelope set it.
    if (zoom > 0.0f) {
        b.editor->SetZoomX(zoom);
        // The virtual size is read after the zoom is set, so the third is taken of the zoomed
        // extent.
        b.editor->SetScrollX(b.editor->VirtualSizeX() / 3);
    }
    b.Record();
    {
        const TimeShare share(state, "frame_%", kFrameSeconds);
        for (auto _ : state)
            b.Record();
    }
    // Taken from the range the viewport last drew, with the end counted as exclusive. It shows how
    // much of the curve the timing covers.
    state.counters["segments"] = double(b.Viewport().EndDrawnSegment() - b.Viewport().FirstDrawnSegment());
}

void BM_CurveRedrawBestFit(benchmark::State& state) { RedrawAtZoom(state, 0.0f); }
BENCHMARK(BM_CurveRedrawBestFit)->Unit(benchmark::kMicrosecond);

void BM_CurveRedrawZoom4(benchmark::State& state) { RedrawAtZoom(state, 4.0f); }
BENCHMARK(BM_CurveRedrawZoom4)->Unit(benchmark::kMicrosecond);

void BM_HoverPicking(benchmark::State& state)
{
    CurveBench b;
    const int width = b.Viewport().Width(), height = b.Viewport().Height();
    int step = 0;
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state) {
        bool isPow = false;
        // Steps of 37 and 11 pixels, wrapped at the edges, spread the picks over the view without
        // the cost of a random generator: (0, 0), (37, 11), (74, 22) and so on.
        const PointF p(float((step * 37) % width), float((step * 11) % height));
        // Keeps the compiler from dropping a pick whose result is otherwise unused.
        benchmark::DoNotOptimize(b.Viewport().GetVertexOrPowVertexAtPosition(p, true, isPow));
        ++step;
    }
}
BENCHMARK(BM_HoverPicking)->Unit(benchmark::kMicrosecond);

void BM_VertexDragStep(benchmark::State& state)
{
    CurveBench b;
    CurveViewport& viewport = b.Viewport();
    const int vertex = b.MiddleVertex();
    // The vertex's own pixel is worked out before the drag begins, so that the press lands on it.
    const Point at = b.editor->EnvelopeToPixel(b.envelope->GetCurve().Vertices()[size_t(vertex)]);
    viewport.BeginDragAt(at);
    viewport.DragVertex(at, CaptureOperationState::Starting);
    int step = 0;
    {
        // The inner block ends the measurement before the drag is finished, so closing the undo
        // step is not counted.
        const TimeShare share(state, "frame_%", kFrameSeconds);
        for (auto _ : state) {
            // Moves from 20 pixels above the start to 19 below, then jumps back: step 0 gives -20,
            // step 20 gives 0, step 39 gives 19. The column stays fixed, so the pointer never
            // moves sideways towards a neighbouring vertex.
            viewport.DragVertex(Point(at.x, at.y + (step % 40) - 20), CaptureOperationState::Updating);
            ++step;
        }
    }
    viewport.DragVertex(at, CaptureOperationState::Ending);
    viewport.EndDrag();
}
BENCHMARK(BM_VertexDragStep)->Unit(benchmark::kMicrosecond);

void BM_CreationMove(benchmark::State& state)
{
    CurveBench b;
    CurveViewport& viewport = b.Viewport();
    const Point at(viewport.Width() / 2 + 1, viewport.Height() / 3);
    viewport.BeginDragAt(at);
    viewport.CreateVertex(at, CaptureOperationState::Starting);
    int step = 0;
    {
        const TimeShare share(state, "frame_%", kFrameSeconds);
        for (auto _ : state) {
            // Offsets run from 0 to 39 pixels downwards and then start over, so the first update
            // repeats the position of the press.
            viewport.CreateVertex(Point(at.x, at.y + (step % 40)), CaptureOperationState::Updating);
            ++step;
        }
    }
    viewport.CreateVertex(at, CaptureOperationState::Ending);
    viewport.EndDrag();
}
BENCHMARK(BM_CreationMove)->Unit(benchmark::kMicrosecond);

class BenchSequenceEditor : public SequenceEnvelopeEditor {
public:
    // The virtual base is constructed here for the same reason as in BenchCurveEditor.
    BenchSequenceEditor(const ControlContext& ctx, UndoRedoManager& undo)
        : EnvelopeEditorPane(ctx, false), SequenceEnvelopeEditor(ctx, false), undo(undo)
    {
    }
    UndoRedoManager* Undo() const override { return &undo; }

private:
    UndoRedoManager& undo;
};

// 256 frames of random values, a third of them selected, at best fit.
void BM_SequenceRedraw256(benchmark::State& state)
{
    ostra::bench::BenchContext bench;
    // Not guarded by a static as in CurveBench, so both calls have to accept being repeated when
    // the library enters this function again.
    Settings::InitEditorSettings();
    RegisterGeneratorKinds();
    Project project(true);
    NoAppState appState;
    UndoRedoManager undo(&project, &appState);
    Generator* generator = project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Square);
    const ParameterInfo& param = *generator->Parameters().Find(GeneratorParameters::Pan);
    auto* envelope = dynamic_cast<SequenceEnvelope*>(generator->CreateEnvelope(EnvelopeType::Sequence, param, false));
    envelope->MarkCustomPreset();
    envelope->SetLength(256);
    // Both positions must lie within the length, so the length of 256 is set first.
    envelope->SetLoopAndRelease(64, 192);
    std::mt19937 random(43);
    std::uniform_real_distribution<float> value(envelope->MinValue(), envelope->MaxValue());
    for (float& v : envelope->Values())
        v = value(random);
    BenchSequenceEditor editor(bench.context, undo);
    editor.Move(0, 0, kWidth, kHeight);
    editor.StartEditEnvelope(envelope);
    // Selects frames 0, 3, 6 up to 255, which makes 86 of the 256.
    for (int i = 0; i < 256; i += 3)
        editor.SelectFrame(i);
    auto record = [&] {
        bench.graphics.BeginDrawFrame(Rectangle(0, 0, kWidth, kHeight), true, Color(0, 0, 0));
        editor.Render(bench.graphics);
        bench.graphics.EndDrawFrame(false);
    };
    record();
    const TimeShare share(state, "frame_%", kFrameSeconds);
    for (auto _ : state)
        record();
    // The envelope position at the viewport's right edge, which tells whether all 256 frames were
    // in view.
    state.counters["frames_shown"] = double(editor.PixelXToEnvelope(editor.GetViewport().Width()));
}
BENCHMARK(BM_SequenceRedraw256)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
