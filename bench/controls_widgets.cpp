// The widgets' costs, printed as a share of a 16.7 ms frame ("frame_%").
// Targets: a 40-row form (label with text box, check box, drop-down or
// up-down) laid out again and recorded under 1 ms (6 %); typing one character
// into the middle of a 10,000-character line with the real medium font under
// 0.3 ms (1.8 %); adding a line to a 5,000-line log under 50 us (0.3 %);
// decoding one 960 x 540 GIF frame under 4 ms (24 %).
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/BenchContext.h"
#include "bench/support/TimeShare.h"
#include "bench/support/BenchWindow.h"
#include "app/root/OstraContainer.h"
#include "controls/dropdown/DropDown.h"
#include "controls/layouts/GridLayout.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/text/TextBox.h"
#include "controls/text/TextBoxHandler.h"
#include "controls/values/NumericUpDown.h"
#include "controls/widgets/CheckBox.h"
#include "controls/widgets/Label.h"
#include "controls/widgets/LogTextBox.h"
#include "controls/window/ControlWindow.h"
#include "platform/media/Gif.h"
#include "render/DpiScaling.h"
#include "render/RecordingBackend.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace {

using namespace ostra;

using ostra::bench::FrameShare;
using ostra::bench::BenchContext;

using ostra::bench::BenchWindow;

struct Form {
    BenchContext ctx;
    BenchWindow window{ctx.context};
    OstraContainer root{window};
    LinearLayout layout{ctx.context, true, 4};
    std::vector<std::unique_ptr<Control>> owned;

    // The four kinds of field take turns, ten rows of each, and every other check box starts
    // ticked (rows 1, 9, 17, 25 and 33). Rows are added between SuspendLayout and ResumeLayout,
    // which spares a layout pass for each of them. The layouts get bare pointers; moving the
    // unique_ptrs into `owned` keeps the controls alive without changing their addresses.
    Form()
    {
        window.SetRoot(&root);
        root.Resize(1920, 1080);
        layout.Move(0, 0, 600, 10);
        root.AddControl(&layout);
        layout.SuspendLayout();
        const std::vector<std::string> items{"One", "Two", "Three", "Four"};
        for (int i = 0; i < 40; i++) {
            auto grid = std::make_unique<GridLayout>(ctx.context, 2, 1, 8, 0);
            grid->Resize(580, 24);
            auto label = std::make_unique<Label>(ctx.context, "Row " + std::to_string(i));
            std::unique_ptr<Control> field;
            switch (i % 4) {
            case 0: field = std::make_unique<TextBox>(ctx.context, "Some text", 64); break;
            case 1: field = std::make_unique<CheckBox>(ctx.context, i % 8 == 1, ""); break;
            case 2: field = std::make_unique<DropDown>(ctx.context, items, 1); break;
            default: field = std::make_unique<NumericUpDown>(ctx.context, 4.0f, 0.0f, 10.0f, 1.0f); break;
            }
            grid->AddControl(label.get());
            grid->AddControl(field.get());
            layout.AddControl(grid.get());
            owned.push_back(std::move(label));
            owned.push_back(std::move(field));
            owned.push_back(std::move(grid));
        }
        layout.ResumeLayout();
    }
};

void BM_FortyRowFormLayoutAndRecord(benchmark::State& state)
{
    Form form;
    int w = 600;
    const FrameShare share(state);
    for (auto _ : state) {
        // The width flips between 601 and 600, so Resize gets a new width in every iteration and
        // cannot find the layout unchanged.
        w = w == 600 ? 601 : 600;
        form.layout.Resize(w, form.layout.Height());
        form.layout.RepositionControls();
        form.ctx.graphics.BeginDrawFrame(Rectangle(0, 0, 1920, 1080), true, Color(0, 0, 0));
        form.root.Render(form.ctx.graphics);
        form.ctx.graphics.EndDrawFrame(false);
    }
}
BENCHMARK(BM_FortyRowFormLayoutAndRecord)->Unit(benchmark::kMicrosecond);

void BM_TypeIntoTheMiddleOfALongLine(benchmark::State& state)
{
    BenchContext ctx;
    TextBoxHandler handler(ctx.context, "", 0);
    // Every iteration makes two edits, and a history of them would grow for as long as the
    // benchmark runs.
    handler.DisableUndoRedo();
    handler.SetRectangle(0, 0, 600, 24);
    handler.SetText(std::string(10000, 'a'));
    handler.SetSelection(0, 0);
    // Puts the caret into the line by a press at half the width of the 600-pixel box.
    handler.PointerDown(Point(300, 10));
    const FrameShare share(state);
    // The Backspace takes out the character just typed, so the line is back at 10,000 characters
    // and later iterations cost the same as early ones. The time reported covers both edits.
    for (auto _ : state) {
        CharEventArgs e(u'b', ModifierKeys::None);
        handler.Char(e);
        KeyEventArgs back(Keys::Backspace, ModifierKeys::None, false, 0);
        handler.KeyDown(back);
    }
    state.SetLabel("one character typed and removed again per iteration");
}
BENCHMARK(BM_TypeIntoTheMiddleOfALongLine)->Unit(benchmark::kMicrosecond);

// The 5,000 lines are added before the loop and are not timed. Their numbers make the texts
// differ, while the timed line is the same in every iteration.
void BM_AddLineToALongLog(benchmark::State& state)
{
    BenchContext ctx;
    LogTextBox log(ctx.context, 15);
    log.Resize(600, log.Height());
    for (int i = 0; i < 5000; i++)
        log.AddLine("Rendering pattern " + std::to_string(i) + " of a long song, with some more words");
    const FrameShare share(state);
    for (auto _ : state)
        log.AddLine("Rendering another pattern of a long song, with some more words");
}
BENCHMARK(BM_AddLineToALongLog)->Unit(benchmark::kMicrosecond);

// giflib's write callback. UserData is the first argument of EGifOpen, here the output vector. The
// return value is the count of bytes written; giflib takes anything short of `length` as a failed
// write.
int AppendBytes(GifFileType* file, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(file->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Encodes the frames in memory, in the order the format asks for: version, screen with the global
// colour map, then for each frame its control extension, image descriptor and rows. The vector's
// address is handed to the encoder, so `out` must stay in place until EGifCloseFile has written
// the end of the file. The seed is fixed, so every run decodes the same bytes.
std::vector<uint8_t> NoisyGif(int width, int height, int frames)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, AppendBytes, &error);
    // A GIF colour map needs a power of two as its size. Blue is i * 7 cut to a byte, so it wraps:
    // entry 37 gets 259 - 256 = 3.
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < 256; i++)
        colors[size_t(i)] = GifColorType{GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    EGifSetGifVersion(file, true);
    EGifPutScreenDesc(file, width, height, 8, 0, map);
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    uint32_t seed = 1;
    for (int f = 0; f < frames; f++) {
        GraphicsControlBlock gcb{};
        // The delay is in hundredths of a second, so 4 means 40 ms. This block must precede the
        // image descriptor, as it applies to the image that follows it.
        gcb.DelayTime = 4;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
        EGifPutImageDesc(file, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                // The multiplication wraps modulo 2^32, which is well defined for unsigned values.
                // The top three bits give noise from 0 to 7, which is XORed into a diagonal
                // pattern of 8 x 8 blocks that shifts by one index per frame. At x = 80, y = 16 in
                // frame 0 the block value is 12, and noise of 5 turns it into 9. This breaks up
                // the long runs that would compress to almost nothing.
                seed = seed * 1664525u + 1013904223u;
                row[size_t(x)] = GifPixelType((x / 8 + y / 8 + f) & 0xFF) ^ GifPixelType(seed >> 29);
            }
            EGifPutLine(file, row.data(), width);
        }
    }
    EGifCloseFile(file, &error);
    // The map can be freed here because EGifPutScreenDesc made its own copy.
    GifFreeMapObject(map);
    return out;
}

// The decode thread's work for one frame: advance and render into a
// 24-bit buffer.
void BM_DecodeOneGifFrame960x540(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = NoisyGif(960, 540, 4);
    GifHandle gif = Gif::Open(bytes.data(), bytes.size(), 1);
    // Three bytes per pixel without row padding, 1,555,200 in all; this must agree with the stride
    // of 960 * 3 and the pixel size of 3 passed to RenderFrame.
    std::vector<uint8_t> buffer(size_t(960) * 540 * 3);
    const FrameShare share(state);
    for (auto _ : state) {
        Gif::AdvanceFrame(gif);
        Gif::RenderFrame(gif, buffer.data(), 960 * 3, 3);
        benchmark::DoNotOptimize(buffer.data());
    }
    Gif::Close(gif);
}
BENCHMARK(BM_DecodeOneGifFrame960x540)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
