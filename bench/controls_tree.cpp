// The control tree's per-frame costs, printed as a share of a 16.7 ms frame
// ("frame_%"). Targets: a pointer move through 2,000 controls (40 panels of
// 50) under 20 us (0.12 %); recording that tree into the command lists under
// 2 ms (12 %); a tick with 3 ticking controls under 5 us; a 100-entry menu
// built and drawn under 0.3 ms (1.8 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "bench/support/BenchWindow.h"
#include "app/root/OstraContainer.h"
#include "controls/Panel.h"
#include "controls/PanelContainer.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/WindowInput.h"
#include "render/DpiScaling.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"
#include "render/RecordingBackend.h"
#include "render/Theme.h"

namespace {

using namespace ostra;

using ostra::bench::FrameShare;
using BenchContext = ostra::bench::FixedFontBenchContext;

using ostra::bench::BenchWindow;

// The leaf control of the tree. It overrides nothing, so the benchmarks measure the costs of the
// base class and of the tree around it.
struct Ticker : Control {
    using Control::Control;
};

// 40 panels of 50 controls, in a grid filling a 1920 x 1080 window.
struct Tree {
    BenchContext ctx;
    BenchWindow window{ctx.context};
    OstraContainer root{window};
    std::vector<std::unique_ptr<Control>> owned;

    // Panels stand in 8 columns and 5 rows of 240 x 216 cells, 4 pixels smaller than the cell each
    // way; panel 39 lies at (1680, 864). Its leaves form 5 columns and 10 rows, the last at (186,
    // 191) and still inside the panel. `owned` receives the 50 leaves of a panel and then the
    // panel itself, an order the tick benchmark counts on.
    Tree()
    {
        window.SetRoot(&root);
        root.Resize(1920, 1080);
        for (int p = 0; p < 40; p++) {
            auto panel = std::make_unique<PanelContainer>(ctx.context, Theme::DarkGreyColor3, true);
            panel->Move((p % 8) * 240, (p / 8) * 216, 236, 212);
            root.AddControl(panel.get());
            for (int c = 0; c < 50; c++) {
                auto leaf = std::make_unique<Ticker>(ctx.context);
                leaf->Move((c % 5) * 46 + 2, (c / 5) * 21 + 2, 44, 19);
                panel->AddControl(leaf.get());
                owned.push_back(std::move(leaf));
            }
            owned.push_back(std::move(panel));
        }
    }
};

// Both points fall into the last panel, at (1680, 864): 1700 is 20 pixels in, over the first
// column, and 1746 is 66 pixels in, over the second. Y is 136 pixels down, in the seventh row.
void BM_PointerMoveThrough2000Controls(benchmark::State& state)
{
    Tree tree;
    WindowInput input(tree.window);
    int i = 0;
    const FrameShare share(state);
    for (auto _ : state) {
        // Alternating between two leaves, so hover changes on every move.
        input.OnCursorPos(1700.0 + (i & 1) * 46.0, 1000.0);
        i++;
    }
}
BENCHMARK(BM_PointerMoveThrough2000Controls);

void BM_RecordTreeIntoCommandLists(benchmark::State& state)
{
    Tree tree;
    const FrameShare share(state);
    for (auto _ : state) {
        tree.ctx.graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 1080), true, Color(0, 0, 0));
        tree.root.Render(tree.ctx.graphics);
        tree.ctx.graphics.EndDrawFrame(false);
    }
}
BENCHMARK(BM_RecordTreeIntoCommandLists);

void BM_TickWithThreeTicking(benchmark::State& state)
{
    Tree tree;
    // k counts leaves only, while `owned` has a panel after every 50 leaves, so k / 50 skips the
    // panels before leaf k. Leaf 900 is found at 900 + 18 = 918, the first leaf of panel 18, and
    // leaf 1990 at 2029.
    for (int k : {10, 900, 1990})
        tree.owned[size_t(k + k / 50)]->RequestTickEnabled(true);
    const FrameShare share(state);
    for (auto _ : state)
        tree.root.TickWithChildren(1.0f / 60.0f);
}
BENCHMARK(BM_TickWithThreeTicking);

// Each iteration also records the 2,000 controls behind the menu, so the menu's own share is what
// remains after subtracting the recording benchmark above. The options are rebuilt every time
// because ShowContextMenu takes them by move, and building their strings is timed too.
void BM_BuildAndDrawHundredEntryMenu(benchmark::State& state)
{
    Tree tree;
    tree.window.contextMenuPos = Point(500, 100);
    const FrameShare share(state);
    for (auto _ : state) {
        std::vector<ContextMenuOption> options;
        options.reserve(100);
        for (int i = 0; i < 100; i++)
            options.emplace_back("", "Menu entry number " + std::to_string(i), [] {},
                                 i % 10 == 9 ? SeparatorAfter : SeparatorNone);
        ContextMenuDialog* menu = tree.root.ShowContextMenu(std::move(options), ContextMenuNone, Color());
        tree.ctx.graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 1080), true, Color(0, 0, 0));
        tree.root.Render(tree.ctx.graphics);
        tree.ctx.graphics.EndDrawFrame(false);
        // Closed, and the root ticked with no time passing, before the next iteration opens
        // another menu, so that each one begins with its own.
        menu->Close(DialogResult::Cancel);
        tree.root.Tick(0.0f);
    }
}
BENCHMARK(BM_BuildAndDrawHundredEntryMenu);

} // namespace

BENCHMARK_MAIN();
