// The parameter panels' costs. Targets: 200 parameters (4 tabs, mixed kinds)
// built and laid out under 2 ms (12 % of a 16.7 ms frame) and drawn under
// 0.5 ms; one drag step through the input routing, the player lock and the
// version stamps under 5 us; ending a 200-move drag on the YM2612 generator
// (closing its undo step) under 0.2 ms. A parameter set holds at most 128
// parameters, so the 200 are two owners of 100 in one build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "app/panels/ParameterPanelHost.h"
#include "app/panels/ParameterProviderPanel.h"
#include "app/panels/StandalonePanelServices.h"
#include "app/root/OstraContainer.h"
#include "bench/support/BenchWindow.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/window/WindowInput.h"
#include "generators/GeneratorKinds.h"
#include "model/base/HashName.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/IParameterController.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace {

using namespace ostra;

using ostra::bench::FrameShare;
using ostra::bench::BenchContext;

// A host for the parameter panels that ignores requests to rebuild or scroll, so a panel can be
// built and dragged without an editor around it. The only state it keeps is the tab map, handed
// out by reference, so whatever a panel writes there stays for the next panel built on the same
// host.
class BenchHost : public ParameterPanelHost {
public:
    void RecreateControls(bool, const void*) override {}
    std::unordered_map<int32_t, int32_t>& SelectedTabMap() override { return tabs; }
    int VerticalScroll() const override { return 0; }
    void SetVerticalScroll(int) override {}
    std::unordered_map<int32_t, int32_t> tabs;
};

// 100 parameters in 4 tabs: floats, integer lists, switches, colours, texts.
class SyntheticOwner : public IParameterController, public IParameterProvider {
public:
    // The kind follows i % 5 and the tab i % 4. As 4 and 5 share no factor, each tab gets 25
    // parameters, five of each kind: parameter 7 is a switch (7 % 5 = 2) on "Extra" (7 % 4 = 3).
    // The set's name is built from the constructor argument, not from the member of the same name,
    // because `set` is declared before `id` and so is initialised first.
    explicit SyntheticOwner(int32_t id) : set(HashName("BenchOwner" + std::to_string(id))), id(id)
    {
        static const char* tabs[] = {"Main", "Shape", "Motion", "Extra"};
        for (int i = 0; i < 100; i++) {
            const std::string name = "Param " + std::to_string(i);
            std::unique_ptr<ParameterInfo> p;
            switch (i % 5) {
            case 0: p = std::make_unique<ParameterInfo>(HashName(name), name, 0.5f); break;
            case 1:
                p = std::make_unique<ParameterInfo>(HashName(name), name, int32_t(1));
                p->SetListItems([](IParameterProvider*) { return std::vector<std::string>{"Off", "Low", "High"}; });
                break;
            case 2: p = std::make_unique<ParameterInfo>(HashName(name), name, true); break;
            case 3: p = std::make_unique<ParameterInfo>(HashName(name), name, Color(200, 80, 40)); break;
            default: p = std::make_unique<ParameterInfo>(HashName(name), name, std::string("text")); break;
            }
            p->SetTabName(tabs[i % 4]);
            values.push_back(p->DefaultValue());
            // The accessors capture an index and not a pointer or reference, since `values` still
            // grows in this loop and may move its elements. They find the owner through the
            // provider they are given, so this set must only be read or written with a
            // SyntheticOwner as provider; the cast is unchecked.
            const size_t index = values.size() - 1;
            p->SetGetter([index](IParameterProvider* o) { return static_cast<SyntheticOwner*>(o)->values[index]; });
            p->SetSetter([index](IParameterProvider* o, ParameterValue v) {
                static_cast<SyntheticOwner*>(o)->values[index] = v;
            });
            set.Add(std::move(p));
        }
        set.Build();
    }
    int32_t Id() const override { return id; }
    Color ParameterColor() const override { return Color(120, 200, 255); }
    ParameterSet& Parameters() const override { return set; }

    // Mutable because the const Parameters() has to hand out a non-const reference.
    mutable ParameterSet set;
    int32_t id;
    std::vector<ParameterValue> values;
};

// The member order matters: the window needs the context, the root needs the window, the undo
// history needs the project, and the services need both project and history. Members are also
// destroyed in reverse, so nothing here outlives what it was built from.
struct PanelScene {
    BenchContext ctx;
    bench::BenchWindow window{ctx.context};
    OstraContainer root{window};
    Project project{true};
    UndoRedoManager undo{&project, nullptr};
    StandalonePanelServices services{project, undo};
    BenchHost host;

    PanelScene()
    {
        window.SetRoot(&root);
        root.Resize(1920, 1080);
    }
    // Places the panel at the top of the window with width w and the height it has given itself.
    // The caller owns the result and must add it to the root, which gets a bare pointer; the
    // benchmarks take it out of the root again before freeing it.
    std::unique_ptr<ParameterProviderPanel> Make(IParameterController* c, Channel* channel, int x, int w)
    {
        auto panel = std::make_unique<ParameterProviderPanel>(ctx.context, host, services, c, "", 4, channel);
        panel->Move(x, 0, w, panel->Height());
        return panel;
    }
    void Draw()
    {
        ctx.graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 1080), true, Color(0, 0, 0));
        root.Render(ctx.graphics);
        ctx.graphics.EndDrawFrame(false);
    }
};

// Construction, placing and adding to the root are timed; removal and destruction fall between
// PauseTiming and ResumeTiming. Each iteration therefore starts from a root without panels. The
// panels sit side by side, the first from 0 to 400 and the second from 420 to 820.
void BM_TwoHundredParameterPanelBuildAndLayout(benchmark::State& state)
{
    PanelScene scene;
    SyntheticOwner a(1), b(2);
    const FrameShare share(state);
    for (auto _ : state) {
        auto first = scene.Make(&a, nullptr, 0, 400);
        auto second = scene.Make(&b, nullptr, 420, 400);
        scene.root.AddControl(first.get());
        scene.root.AddControl(second.get());
        benchmark::DoNotOptimize(second->Height());
        state.PauseTiming();
        scene.root.RemoveControl(first.get());
        scene.root.RemoveControl(second.get());
        first.reset();
        second.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwoHundredParameterPanelBuildAndLayout)->Unit(benchmark::kMicrosecond);

// The panels are built once, before the loop, so only the recording of a frame is timed.
void BM_TwoHundredParameterPanelDraw(benchmark::State& state)
{
    PanelScene scene;
    SyntheticOwner a(3), b(4);
    auto first = scene.Make(&a, nullptr, 0, 400);
    auto second = scene.Make(&b, nullptr, 420, 400);
    scene.root.AddControl(first.get());
    scene.root.AddControl(second.get());
    const FrameShare share(state);
    for (auto _ : state)
        scene.Draw();
    scene.root.RemoveControl(first.get());
    scene.root.RemoveControl(second.get());
}
BENCHMARK(BM_TwoHundredParameterPanelDraw)->Unit(benchmark::kMicrosecond);

// A YM2612 generator panel in the window with the pointer pressed on a slider.
struct GeneratorDrag {
    PanelScene scene;
    WindowInput input{scene.window};
    InstrumentChannel* channel;
    Generator* generator;
    std::unique_ptr<ParameterProviderPanel> panel;
    ParameterSlider* slider = nullptr;
    Point origin;

    GeneratorDrag()
    {
        // Done before CreateGenerator below asks for a generator of one of these kinds.
        RegisterGeneratorKinds();
        Instrument* instrument = scene.project.CreateInstrument("FM");
        generator = instrument->CreateGenerator(GeneratorType::YM2612FM);
        channel = scene.project.Songs()[0]->CreateChannel(ChannelType::Instrument, {}, instrument)->AsInstrument();
        panel = scene.Make(generator, channel, 0, 400);
        scene.root.AddControl(panel.get());
        std::vector<ParameterSlider*> sliders;
        panel->GetAllControlsOfType(sliders, true);
        // The panel can also hold sliders that are hidden, disabled or not drawn as a slider, and
        // a press on those would not start a drag. The first one that passes all three tests is
        // used.
        for (ParameterSlider* s : sliders)
            if (s->VisibleAndParents() && s->ShouldDrawSlider() && s->Enabled()) {
                slider = s;
                break;
            }
        // The slider's left edge at half its height, in window coordinates. The x given to Press
        // and Move is an offset from this edge, so Move(150) puts the pointer 150 pixels into the
        // slider.
        origin = slider->WindowPosition() + Point(0, slider->Height() / 2);
    }
    ~GeneratorDrag() { scene.root.RemoveControl(panel.get()); }
    // The button event carries no position, so the pointer has to be moved first; the press then
    // lands where the last move left it.
    void Press(int x)
    {
        input.OnCursorPos(origin.x + x, origin.y);
        input.OnMouseButton(0, 1, 0);
    }
    void Move(int x) { input.OnCursorPos(origin.x + x, origin.y); }
    void Release() { input.OnMouseButton(0, 0, 0); }
};

// The press and the release lie outside the loop, so an iteration is exactly one pointer move with
// the button held. The offset runs from 11 up to 300 and then jumps back to 10, so no move repeats
// the position before it.
void BM_OneDragStepThroughRoutingLockAndStamps(benchmark::State& state)
{
    GeneratorDrag drag;
    drag.Press(10);
    // Without a running drag the loop would time plain hover moves. After SkipWithError the loop
    // body is not run at all, and control goes straight on to the release.
    if (!drag.slider->IsChanging())
        state.SkipWithError("the press did not start a drag");
    int x = 10;
    for (auto _ : state) {
        x = x == 300 ? 10 : x + 1;
        drag.Move(x);
    }
    drag.Release();
}
BENCHMARK(BM_OneDragStepThroughRoutingLockAndStamps)->Unit(benchmark::kMicrosecond);

// Only the Release call is timed. Trimming the history, the press and its 200 moves run while the
// clock is paused, as does the counting of undo steps afterwards.
void BM_EndOfATwoHundredMoveDragOnTheYM2612(benchmark::State& state)
{
    GeneratorDrag drag;
    // The window's clock stands still: presses alternate between two far
    // points so that none counts as a double click (which would start typing).
    int press = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Trimming keeps the history short over many iterations. It must come before `before` is
        // read, or the difference taken after the release would count the cleared steps as
        // negative.
        if (drag.scene.undo.StepCount() > 50)
            drag.scene.undo.Clear();
        const int start = (press++ % 2) ? 40 : 240;
        const int before = drag.scene.undo.StepCount();
        drag.Press(start);
        if (!drag.slider->IsChanging()) {
            state.SkipWithError("the press did not start a drag");
            // SkipWithError does not leave a running loop by itself, hence the break.
            break;
        }
        // The offsets stay within 10 to 309 and wrap round: from a start of 240 the first move
        // goes to 250, and the tenth (i = 9) to 10 + 303 % 300 = 13.
        for (int i = 0; i < 200; i++)
            drag.Move(10 + (start + i * 7) % 300);
        state.ResumeTiming();
        drag.Release();
        state.PauseTiming();
        steps += drag.scene.undo.StepCount() - before;
        state.ResumeTiming();
    }
    // 1.0 when every drag ended in exactly one undo step.
    state.counters["steps_per_drag"] = double(steps) / double(state.iterations());

}
BENCHMARK(BM_EndOfATwoHundredMoveDragOnTheYM2612)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
