// Drawing of the wave-table viewport and its two rulers: the value and frame
// grids, the loop band, the frame bars, the source-sample overlay and the
// caption.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/OstraStudio.h"
#include "editors/frame/EditorUtils.h"
#include "editors/instrument/envelopes/FrameBarLook.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleData.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra {

using V = WaveTableEditor::Viewport;

namespace {

constexpr int LoopBandAlpha = 0x5C;
using FrameBarLook::IdleFillAlpha;
using FrameBarLook::PlayingFillAlpha;
constexpr int SelectedFillAlpha = 0x20;

// Digits needed for the labels 0 to x - 1: 16 gives 2 (up to 15), and 100 also gives 2 (up to 99).
int CeilLog10(int x) { return x <= 1 ? 0 : int(std::ceil(std::log10(double(x)))); }

// A set, generator or instrument may be absent along the way; the bars are then grey.
Color InstrumentColor(const WaveTable& table)
{
    const Generator* generator = table.Set() ? table.Set()->Generator() : nullptr;
    const Instrument* instrument = generator ? generator->Instrument() : nullptr;
    return instrument ? instrument->GetColor() : Theme::LightGreyColor1;
}

} // namespace

// Rows come from WaveTableValueToPixelY, as the bars' do, so grid lines and bar tops stay aligned
// under zoom and scroll. The viewport calls this without labels, the value ruler with them.
void V::RenderHorizontalGrid(CommandList& c, int32_t width, bool labels) const
{
    const WaveTable* table = editor.Table();
    if (!table || !table->Set())
        return;
    EditorUtils::RenderWaveTableHorizontalGrid(c, GetFonts().FontSmall, Context(), *table->Set(), width,
                                               editor.VirtualSizeYWithoutTopDownMargins(), labels, true, true, true,
                                               [this](float v) { return float(WaveTableValueToPixelY(v)); });
}

// Lines every l frames, l the smallest power of two whose labels fit; wave
// boundaries are thick, and with several waves the ruler's top half numbers
// the waves.
void V::RenderVerticalGrid(CommandList& c, int32_t height, int32_t xOffset, bool labels) const
{
    const WaveTable* table = editor.Table();
    const Font* font = GetFonts().FontSmall;
    if (!table || table->WaveSize() <= 0)
        return;
    const int32_t waveSize = table->WaveSize();
    const int32_t frames = table->WaveSizeTimesCount();
    // Sized for the widest label, waveSize - 1, since numbering restarts in each wave: 64 frames
    // at 6 pixels a digit need 12 pixels.
    const int32_t labelWidth = CeilLog10(waveSize) * charSizeX;
    int32_t step = 1;
    // At 5 pixels per frame and 12-pixel labels, steps 1 and 2 give 5 and 10 pixels, so the step
    // ends at 4. The upper limit ends the loop when the viewport has no width and the distance
    // stays 0.
    while (WaveTableFrameToPixelX(float(step)) - WaveTableFrameToPixelX(0.0f) <= labelWidth && step < (1 << 24))
        step *= 2;
    const int32_t firstVisible = std::max(0, int32_t(std::floor(std::max(PixelXToWaveTableFrame(0), 0.0f))));
    // Rounded down to a multiple of the step, so that lines keep their frames while scrolling and
    // a partly visible cell still gets its label: frame 13 at step 4 starts at 12.
    const int32_t first = step * (firstVisible / step);
    const float lastVisible = std::min(PixelXToWaveTableFrame(Width()), float(frames));
    // Rounded up in the same way, but not beyond the table: a right edge at 21.3 with step 4 gives
    // 24.
    const int32_t last = std::min(frames, step * ((int32_t(std::ceil(lastVisible)) + step - 1) / step));
    // Without labels, as in the viewport, the lines run the full height even with several waves.
    const bool split = labels && table->WaveCount() > 1;
    const float numbersTop = split ? float(height) / 2.0f : 0.0f;
    const auto x = [&](int32_t frame) { return float(WaveTableFrameToPixelX(float(frame)) + xOffset); };
    for (int32_t d = first; d <= last; d += step) {
        if (d > 0) {
            if (d % waveSize == 0)
                c.FillRectangle(x(d) - 1.0f, 0.0f, x(d) + 2.0f, float(height), Theme::BlackColor);
            else
                c.DrawLine(x(d), numbersTop, x(d), float(height), Theme::BlackColor);
        }
        // The label sits in the middle of the cell to the right of its line, and counts within its
        // wave: frame 70 with 64 frames per wave shows 6. The table's end has a line but no cell,
        // so it gets no label.
        if (labels && font && d != frames)
            c.DrawText(std::to_string(d % waveSize), font, (x(d) + x(d + step)) / 2.0f,
                       (numbersTop + float(height)) / 2.0f, Theme::LightGreyColor1, TextCenter | TextMiddle);
    }
    if (!split || !font)
        return;
    const int32_t firstWave = first / waveSize;
    // The last line may be the table's end, whose quotient is one wave too many: two waves of 32
    // give 64 / 32 = 2, cut back to 1.
    const int32_t lastWave = std::min(table->WaveCount() - 1, last / waveSize);
    for (int32_t w = firstWave; w <= lastWave; w++)
        c.DrawText(std::to_string(w), font, (x(w * waveSize) + x((w + 1) * waveSize)) / 2.0f, numbersTop / 2.0f,
                   Theme::LightGreyColor1, TextCenter | TextMiddle);
    c.DrawLine(float(xOffset), numbersTop, float(xOffset + Width()), numbersTop, Theme::BlackColor);
}

// SelectionMax() is inclusive, so the band ends where the following frame starts: frames 3 to 5
// reach from the left edge of 3 to the left edge of 6.
void V::RenderSelectionRect(CommandList& c, int32_t height, int32_t xOffset) const
{
    if (!editor.IsSelectionRectValid())
        return;
    const float x0 = float(WaveTableFrameToPixelX(float(editor.SelectionMin())) + xOffset);
    const float x1 = float(WaveTableFrameToPixelX(float(editor.SelectionMax() + 1)) + xOffset);
    FrameBarLook::FillSelectionBand(c, x0, x1, height);
}

void V::RenderLoopReleaseLines(CommandList& c, int32_t height, int32_t xOffset) const
{
    const WaveTable* table = editor.Table();
    if (!table)
        return;
    // Markers are wave indices. A negative one is treated as 0 just to keep the position valid;
    // the Has flags passed below say which markers exist.
    const int32_t loopX = WaveTableFrameToPixelX(float(std::max(table->Loop(), 0) * table->WaveSize())) + xOffset;
    const int32_t releaseX =
        WaveTableFrameToPixelX(float(std::max(table->Release(), 0) * table->WaveSize())) + xOffset;
    EditorUtils::RenderLoopReleaseLines(c, GetTheme(), table->HasLoopPoint(), table->HasReleasePoint(), loopX,
                                        releaseX, height, hoverLoopRelease, true);
}

// A loop without a release repeats to the table's end, so the band does too.
void V::RenderBackground(GraphicsBase& g)
{
    CommandList& c = g.BackgroundCommandList();
    c.FillRectangle(0.0f, 0.0f, float(Width()), float(Height()), Theme::DarkGreyColor2);
    const WaveTable* table = editor.Table();
    if (!table || !table->HasLoopPoint())
        return;
    // With 32 frames per wave, loop 1 and release 3 shade frames 32 up to 96.
    const int32_t end = table->HasReleasePoint() ? table->Release() * table->WaveSize() : table->WaveSizeTimesCount();
    const float x0 = float(WaveTableFrameToPixelX(float(table->Loop() * table->WaveSize())));
    const float x1 = float(WaveTableFrameToPixelX(float(end)));
    c.FillRectangle(x0, 0.0f, x1, float(Height()), Theme::DarkGreyColor4.Transparent(LoopBandAlpha));
    // These go to the foreground list, since the bars drawn later would otherwise cover them.
    RenderLoopReleaseLines(g.ForegroundCommandList(), Height(), 0);
}

// Frames narrower than a pixel share a column: the column shows the highest
// of its values, selected or playing when any of its frames is.
void V::RenderWaveTable(GraphicsBase& g)
{
    const WaveTable* table = editor.Table();
    if (!table || !table->Set())
        return;
    std::array<int32_t, EditorUtils::MaxReadbackWaveTabePositions> playing{};
    int32_t playingCount = 0;
    // The count is held to the array's size, because the search below uses it as the end of its
    // range.
    if (OstraStudio* app = OstraStudio::StaticInstance)
        playingCount = std::clamp(app->GetPlayingWavetablePositions(table->Id(), playing), 0, int32_t(playing.size()));
    // Searches just the filled part: the remaining entries are 0 and would mark frame 0 as
    // playing.
    const auto isPlaying = [&](int32_t frame) {
        return std::find(playing.begin(), playing.begin() + playingCount, frame) != playing.begin() + playingCount;
    };

    const Color color = InstrumentColor(*table);
    const Color selectedFill = Color::Lerp(color, Theme::WhiteColor, 128).Transparent(SelectedFillAlpha);
    const Color idleFill = color.Transparent(IdleFillAlpha);
    const Color playingFill = color.Transparent(PlayingFillAlpha);
    CommandList& bars = g.DefaultCommandList();
    CommandList& outlines = g.ForegroundCommandList();
    const std::span<const int16_t> data = table->Span();
    FastBitArray& bits = editor.GetSelectedFrames();
    const int32_t frames = table->WaveSizeTimesCount();
    // Limits the work to visible frames. A partly visible frame at either edge is included, and
    // last stays within the table, so the span is not read past its end.
    const int32_t first = std::max(0, int32_t(std::floor(std::max(PixelXToWaveTableFrame(0), 0.0f))));
    const int32_t last = std::min(frames, int32_t(std::ceil(std::min(PixelXToWaveTableFrame(Width()), float(frames)))));
    const float base = float(WaveTableValueToPixelY(0.0f));
    int32_t i = first;
    int32_t x0 = WaveTableFrameToPixelX(float(i));
    // Each pass draws one bar for the frames i up to next. Starting at i + 1 guarantees progress,
    // and taking the next x0 from x1 leaves no gap between bars.
    while (i < last) {
        int32_t highest = data[size_t(i)];
        bool anySelected = bits.Get(i), anyPlaying = isPlaying(i);
        int32_t next = i + 1;
        int32_t x1 = WaveTableFrameToPixelX(float(next));
        // Takes in frames while the right edge still rounds to the left one. At 0.4 pixels per
        // frame, frames 0, 1 and 2 start at columns 0, 0 and 1, so frames 0 and 1 share column 0.
        // A frame at least a pixel wide normally skips this loop.
        for (; next < last && x1 == x0; x1 = WaveTableFrameToPixelX(float(++next))) {
            highest = std::max<int32_t>(highest, data[size_t(next)]);
            anySelected = anySelected || bits.Get(next);
            anyPlaying = anyPlaying || isPlaying(next);
        }
        const float top = float(WaveTableValueToPixelY(float(highest)));
        // Orders the two rows, because a negative value would put the bar's top below the zero
        // line.
        const float y0 = std::min(top, base), y1 = std::max(top, base);
        // Playing takes precedence over selected, so playback stays visible inside a selection.
        // The selected outline goes to the foreground list, where neighbouring fills cannot cover
        // its edges.
        if (anyPlaying || !anySelected) {
            bars.FillAndDrawRectangle(float(x0), y0, float(x1), y1, anyPlaying ? playingFill : idleFill, color,
                                      anyPlaying ? 3 : 1);
        } else {
            bars.FillRectangle(float(x0), y0, float(x1), y1, selectedFill);
            outlines.DrawRectangle(float(x0), y0, float(x1), y1, Theme::WhiteColor, 3);
        }
        i = next;
        x0 = x1;
    }
}

// Needs a source sample and a positive period, since both position callbacks work in periods and
// one divides by it.
void V::RenderResampleWaveform(GraphicsBase& g)
{
    const WaveTable* table = editor.Table();
    const Sample* sample = table ? table->SourceSample() : nullptr;
    if (!sample || table->SamplePeriod() <= 0)
        return;
    // Processed data counts as the target only if it exists and is not a mere pass-through of the
    // source.
    const bool target = sample->TargetData() && !sample->TargetData()->IsPassThrough();
    // The column-to-time and index-to-pixel callbacks must stay inverses in zoom, scroll and
    // offset, or the waveform would slide against the bars.
    EditorUtils::RenderSampleWaveform(
        g.DefaultCommandList(), *sample, pcmCache, Dpi().Window(), Theme::LightGreyColor1, target, -1, Width(),
        [this](int32_t column, bool) { return PixelXToWaveformTime(column); },
        [this](int32_t index, bool) { return WaveformSampleToPixelX(index); },
        [this](float amplitude) { return WaveformAmplitudeToPixelY(amplitude); });
}

void V::RenderEditingContextLabel(GraphicsBase& g)
{
    int32_t alpha = 255;
    const Point below = EditorUtils::RenderEditingContextLabel(*this, editor.EditContext(), alpha);
    const WaveTable* table = editor.Table();
    // A single wave has nothing to advance to, so the rate is left out.
    if (!table || table->WaveCount() < 2 || !table->Set())
        return;
    const Project* project = editor.TableProject();
    // Without a project the highest update frequency stands in. At 60 Hz and a rate of 4 the label
    // shows 15 wave changes a second; the floor of 1 prevents a division by zero.
    const int32_t hz = project ? project->UpdateFrequencyHz() : Project::MaxUpdateFrequencyHz;
    const int32_t rate = std::max(table->Set()->WaveAdvanceRate(), 1);
    const std::string text = MultiWaveAdvanceFreqLabel.Format(float(hz) / float(rate), hz, rate);
    g.DefaultCommandList().DrawText(text, GetFonts().FontMedium, float(below.x), float(below.y),
                                    Theme::LightGreyColor1.Transparent(alpha), TextLeft | TextDropShadow);
}

// Order matters within a command list: the background fill comes before the grid and the selection
// band, which it would otherwise hide, and the source waveform follows the bars in the default
// list so that it lies over them.
void V::OnRender(GraphicsBase& g)
{
    ClippedControl::OnRender(g);
    RenderBackground(g);
    RenderHorizontalGrid(g.BackgroundCommandList(), Width(), false);
    RenderVerticalGrid(g.BackgroundCommandList(), Height(), 0, false);
    RenderSelectionRect(g.BackgroundCommandList(), Height(), 0);
    RenderWaveTable(g);
    RenderGizmos(g.ForegroundCommandList());
    RenderResampleWaveform(g);
    RenderEditingContextLabel(g);
}

// Viewport columns are shifted by the scale's width s, because this ruler also spans the space
// above the scale. FixTimelinePos undoes the same shift for pointers.
void V::Timeline_Rendering(GraphicsBase& g)
{
    Timeline& timeline = editor.GetTimeline();
    const float w = float(timeline.Width()), h = float(timeline.Height());
    const int32_t s = editor.GetScale().Width();
    CommandList& c = g.BackgroundCommandList();
    c.FillAndDrawRectangle(0.0f, 0.0f, w, h, Theme::DarkGreyColor3, Theme::BlackColor, 1);
    RenderVerticalGrid(c, timeline.Height(), s, true);
    RenderSelectionRect(c, timeline.Height(), s);
    // Painted after the grid and the selection, to cover what a scrolled view pushes left of the
    // first viewport column.
    c.FillAndDrawRectangle(0.0f, 0.0f, float(s), h, Theme::DarkGreyColor3, Theme::BlackColor, 1);
    const WaveTable* table = editor.Table();
    if (!table)
        return;
    // Same positions as in RenderLoopReleaseLines, so a marker's handle sits above its line; the
    // two must change together.
    const int32_t loopX = WaveTableFrameToPixelX(float(std::max(table->Loop(), 0) * table->WaveSize())) + s;
    const int32_t releaseX = WaveTableFrameToPixelX(float(std::max(table->Release(), 0) * table->WaveSize())) + s;
    EditorUtils::RenderLoopReleaseGizmos(g.DefaultCommandList(), GetTheme(), bmpLoopPoint, bmpReleasePoint,
                                         table->HasLoopPoint(), table->HasReleasePoint(), loopX, releaseX,
                                         timeline.Height(), hoverLoopRelease);
}

void V::Scale_Rendering(GraphicsBase& g)
{
    Scale& scale = editor.GetScale();
    const float w = float(scale.Width()), h = float(scale.Height());
    g.BackgroundCommandList().FillRectangle(0.0f, 0.0f, w, h, Theme::DarkGreyColor3);
    RenderHorizontalGrid(g.DefaultCommandList(), scale.Width(), true);
    g.BackgroundCommandList().DrawRectangle(0.0f, 0.0f, w, h, Theme::BlackColor, 1);
    // Offsetting by the scale's own width puts frame 0 of an unscrolled view on this ruler's right
    // edge, where the viewport begins.
    RenderLoopReleaseLines(g.DefaultCommandList(), scale.Height(), scale.Width());
}

} // namespace ostra
