// Drawing of a sample editor viewport, of its scale and, by the first
// viewport, of the seconds ruler with the trim and loop handles.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/OstraStudio.h"
#include "editors/frame/EditorUtils.h"
#include "editors/instrument/samples/SampleEditorViewport.h"
#include "model/samples/Sample.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// Equals 92 of 255, about 36 % opacity.
constexpr uint8_t FaintAlpha = 0x5C;

Color Faint(Color c) { return Color::FromArgb(FaintAlpha, c); }

// Counting in whole tenths keeps the labels exact: -3 gives "-0.3" and 0 gives "0.0".
std::string AmplitudeLabel(int tenths)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", double(tenths) / 10.0);
    return text;
}

std::string SecondsLabel(int64_t milliseconds)
{
    char text[32];
    // %g drops trailing zeros, so 2000 ms reads "2s" and 1250 ms reads "1.25s".
    std::snprintf(text, sizeof text, "%gs", double(milliseconds) / 1000.0);
    return text;
}

} // namespace

// Helpers called from here dereference EditedSample() unchecked, so the return for a missing
// sample must stay ahead of them. Subscribers to Rendering are still told in that case.
void SampleEditor::Viewport::OnRender(GraphicsBase& g)
{
    Rendering.Raise(g);
    const Sample* sample = editor.EditedSample();
    if (!sample)
        return;
    CommandList& background = g.BackgroundCommandList();
    const float w = float(Width()), h = float(Height());
    if (sample->HasTrimEnabled() && HasWaveform())
        background.FillRectangle(WaveformSampleToPixelX(sample->TrimMin(), true), 0.0f,
                                 WaveformSampleToPixelX(sample->TrimMax(), true), h, Faint(Theme::DarkGreyColor4));
    RenderWaveformHorizontalGrid(background, Width(), false);
    RenderWaveformVerticalGrid(background, Height(), 0, false);
    RenderWaveforms(g);
    if (channelIndex == 0)
        RenderLabels(g);
    if (HasWaveform())
        RenderTrimLoopLines(g.ForegroundCommandList(), 0);
    // Channel 1 draws its separator on its top row and other channels on their last one, row 199
    // at a height of 200.
    const float separator = channelIndex == 1 ? 0.0f : h - 1.0f;
    g.ForegroundCommandList().DrawLine(0.0f, separator, w, separator, Theme::BlackColor);
    if (showLoopStitch && HasWaveform())
        RenderLoopStitch(g);
}

void SampleEditor::Viewport::RenderWaveforms(GraphicsBase& g)
{
    Sample& sample = *editor.EditedSample();
    if (!HasWaveform())
        return;
    CommandList& c = g.DefaultCommandList();
    // The waveform renderer passes a target flag while the conversions here expect a source flag,
    // hence the negations.
    auto columnToTime = [this](int32_t x, bool target) { return PixelXToWaveformTime(float(x), !target); };
    auto sampleToColumn = [this](int32_t i, bool target) { return WaveformSampleToPixelX(i, !target); };
    auto valueToRow = [this](float v) { return WaveformAmplitudeToPixelY(v); };
    // When the target only passes the source through, or does not exist, a single waveform in the
    // sample's colour is enough. Otherwise the source is drawn faint first and the target over it.
    const bool passThrough = !sample.TargetData() || sample.TargetData()->IsPassThrough();
    if (!passThrough) {
        EditorUtils::RenderSampleWaveform(c, sample, pcmCache, Dpi().Window(), Faint(Theme::LightGreyColor1), false,
                                          channelIndex, Width(), columnToTime, sampleToColumn, valueToRow);
        EditorUtils::RenderSampleWaveform(c, sample, pcmCache, Dpi().Window(), sample.GetColor(), true, channelIndex,
                                          Width(), columnToTime, sampleToColumn, valueToRow);
    } else {
        EditorUtils::RenderSampleWaveform(c, sample, pcmCache, Dpi().Window(), sample.GetColor(), false,
                                          channelIndex, Width(), columnToTime, sampleToColumn, valueToRow);
    }
    RenderPlayPositions(c, !passThrough, sample.GetColor());
}

void SampleEditor::Viewport::RenderPlayPositions(CommandList& c, bool onTarget, Color color)
{
    const OstraStudio* app = OstraStudio::StaticInstance;
    if (!app)
        return;
    std::array<int32_t, EditorUtils::MaxReadbackSamplePositions> positions{};
    const int32_t count = app->GetPlayingSamplePositions(editor.EditedSample()->Id(), positions);
    for (int32_t i = 0; i < count; ++i) {
        // A negative position -p is the source position p.
        const bool source = positions[size_t(i)] < 0 || !onTarget;
        const int32_t index = std::abs(positions[size_t(i)]);
        const float x = std::floor(WaveformSampleToPixelX(index, source));
        c.DrawLine(x, 0.0f, x, float(Height()), source && onTarget ? Faint(Theme::LightGreyColor1) : color);
    }
}

void SampleEditor::Viewport::RenderLabels(GraphicsBase& g)
{
    const Sample& sample = *editor.EditedSample();
    int32_t alpha = 255;
    const Point below = EditorUtils::RenderEditingContextLabel(*this, editor.EditContext(), alpha);
    const Font* font = GetFonts().FontMedium;
    if (!font)
        return;
    const Color color = Color::FromArgb(alpha, Theme::LightGreyColor1);
    const SampleData* source = sample.SourceData();
    // The target label describes the playback data, not TargetData(). Its row is fixed one line
    // below the source label's, even if there is no source to describe.
    const SampleData* playback = sample.PlaybackData();
    const float x = float(below.x), y = float(below.y);
    if (source)
        g.DefaultCommandList().DrawText(SourceLabel.Value() + ": " + source->GetLocalizedDescription(true), font, x, y,
                                        color, TextDropShadow);
    if (playback)
        g.DefaultCommandList().DrawText(TargetLabel.Value() + ": " + playback->GetLocalizedDescription(true), font, x,
                                        y + float(font->LineHeight()), color, TextDropShadow);
}

// Lines in the sample's colour mark target positions, the grey or white ones the source positions
// that can be dragged. The latter come after the target line they may coincide with, so the handle
// colour stays visible.
void SampleEditor::Viewport::RenderTrimLoopLines(CommandList& c, int32_t offset)
{
    const Sample& sample = *editor.EditedSample();
    const float h = float(Height()), o = float(offset);
    auto line = [&](float x, Color color) { c.DrawLine(x + o, 0.0f, x + o, h, color, 3); };
    auto handleColor = [&](int32_t handle) { return hoverTrimLoop == handle ? Theme::WhiteColor : Theme::LightGreyColor1; };
    const SampleData* target = sample.TargetData();
    // Fine tuning below 0.0001 counts as none, so rounding residue does not bring up the extra
    // target lines.
    const bool retuned = std::fabs(sample.FineTuning()) >= 0.0001f;
    if (retuned && target && target->NumSamples() > 0)
        line(WaveformSampleToPixelX(target->NumSamples() - 1, false), sample.GetColor());
    if (sample.HasTrimEnabled()) {
        line(WaveformSampleToPixelX(sample.TrimMin(), true), handleColor(TrimStart));
        line(WaveformSampleToPixelX(sample.TrimMax(), true), handleColor(TrimEnd));
    }
    if (sample.HasLoopPoint()) {
        const int32_t targetLoop = target ? target->LoopPoint() : -1;
        // Trimming shifts the loop point by the samples cut from the front. With the loop at 5000
        // and the trim start at 1000, a target loop of 4000 is the same place and gets no second
        // line unless the sample is retuned; 4100 does. A negative trim start counts as no cut.
        if (targetLoop >= 0 && (targetLoop != sample.LoopPoint() - std::max(sample.TrimMin(), 0) || retuned))
            line(WaveformSampleToPixelX(targetLoop, false), sample.GetColor());
        line(WaveformSampleToPixelX(sample.LoopPoint(), true), handleColor(LoopHandle));
    }
}

void SampleEditor::Viewport::RenderWaveformHorizontalGrid(CommandList& c, int32_t width, bool labels)
{
    const Font* font = GetFonts().FontSmall;
    // Rows grow downwards, so this difference is positive. At height 200 with margins of 10 it is
    // 9 pixels at zoom 1 and 36 at zoom 4; a font 14 pixels high needs more than 21, so only the
    // latter labels every tenth.
    const float tenthsSpacing = WaveformAmplitudeToPixelY(-0.1f) - WaveformAmplitudeToPixelY(0.0f);
    const bool tenthLabels = labels && font && tenthsSpacing > 1.5f * float(font->LineHeight());
    for (int i = -10; i <= 10; ++i) {
        const float y = WaveformAmplitudeToPixelY(float(i) / 10.0f);
        const bool edge = i == -10 || i == 10, major = edge || i == 0;
        c.DrawLine(0.0f, y, float(width), y, major ? Theme::BlackColor : Faint(Theme::BlackColor), edge ? 3 : 1);
        // The lines at -1, 0 and 1 are labelled whenever labels are wanted; the rest depend on the
        // spacing. Text sits just above its line.
        if (font && (major ? labels : tenthLabels))
            c.DrawText(AmplitudeLabel(i), font, 0.0f, y - float(font->LineHeight()), Theme::LightGreyColor1,
                       TextCenter, float(width));
    }
}

// Draws lines at whole seconds, then tenths, then hundredths, as far as the zoom leaves room.
// Times count from the first source sample, and offset shifts the lines right for the ruler, which
// begins at the scale's left edge.
void SampleEditor::Viewport::RenderWaveformVerticalGrid(CommandList& c, int32_t height, int32_t offset, bool labels)
{
    const SampleData* source = Data(true);
    if (!source || !HasWaveform())
        return;
    const int64_t first = int64_t(std::floor(1000.0 * PixelXToWaveformTime(0.0f, true)));
    const int64_t last = int64_t(std::ceil(1000.0 * PixelXToWaveformTime(float(Width()), true)));
    // Subtracting two positions cancels scroll and start time, leaving the pixels per second.
    const double perSecond = double(WaveformTimeToPixelX(1.0f, true)) - double(WaveformTimeToPixelX(0.0f, true));
    const Font* font = GetFonts().FontSmall;
    const int margin = Context().Theme ? Context().Theme->MarginMedium : 4;
    for (size_t level = 0; level < std::size(GridSteps); ++level) {
        const int64_t step = GridSteps[level];
        // A step is used only if 80 % of its spacing exceeds the label width. With 400 pixels per
        // second and 24 pixel labels, tenths pass (40 * 0.8 = 32) but hundredths fail (4 * 0.8 =
        // 3.2). Later steps are finer still, so the loop can stop at the first failure.
        if (perSecond / (1000.0 / double(step)) * 0.8 <= double(millisecondLabelSizeX))
            break;
        // Rounds down to a multiple of the step, 1234 becoming 1200 for step 100. Integer division
        // truncates towards zero, so a negative time is shifted first: -150 gives -249 / 100 * 100
        // = -200. The maximum with 0 then drops lines before the first sample.
        const int64_t begin = std::max<int64_t>(0, first >= 0 ? first / step * step : (first - step + 1) / step * step);
        // Rounds up, so the last partly visible interval is closed: 1234 becomes 1300 for step
        // 100.
        const int64_t end = (last + step - 1) / step * step;
        for (int64_t o = begin; o <= end; o += step) {
            // The coarser level has already drawn this time; without the skip its heavy line and
            // label would be drawn over again.
            if (level > 0 && o % GridSteps[level - 1] == 0)
                continue;
            // Same mapping as WaveformTimeToPixelX, but kept in double until the cast, so a large
            // scroll offset is subtracted before precision drops to float.
            const float x = float((double(o) / 1000.0 + source->StartTime()) * editor.ZoomX() * Width() -
                                  editor.ScrollX() + offset);
            const bool coarse = level == 0;
            c.DrawLine(x, 0.0f, x, float(height), coarse ? Theme::BlackColor : Color::FromArgb(92, Theme::BlackColor),
                       coarse ? 3 : 1);
            if (labels && font)
                c.DrawText(SecondsLabel(o), font, x + float(margin), 0.0f, Theme::LightGreyColor1, TextMiddle, 0.0f,
                           float(height));
        }
    }
}

void SampleEditor::Viewport::Timeline_Rendering(GraphicsBase& g)
{
    const float w = float(timeline.Width()), h = float(timeline.Height()), sw = float(scale.Width());
    CommandList& background = g.BackgroundCommandList();
    background.FillRectangle(0.0f, 0.0f, w, h, Theme::DarkGreyColor3);
    background.DrawRectangle(0.0f, 0.0f, w - 1, h - 1, Theme::BlackColor);
    if (!editor.EditedSample())
        return;
    RenderWaveformVerticalGrid(background, timeline.Height(), scale.Width(), true);
    CommandList& c = g.DefaultCommandList();
    // The grid starts at or before the left edge of the view, so its first line or label can fall
    // above the scale. This box covers that corner, and the handles come after it to stay visible.
    c.FillRectangle(0.0f, 0.0f, sw, h, Theme::DarkGreyColor3);
    c.DrawRectangle(0.0f, 0.0f, sw - 1, h - 1, Theme::BlackColor);
    if (HasWaveform())
        RenderHandles(c);
}

void SampleEditor::Viewport::RenderHandles(CommandList& c)
{
    const Sample& sample = *editor.EditedSample();
    const int32_t h = timeline.Height();
    // Takes a source sample index and converts it to ruler coordinates by adding the scale's
    // width. At height 20 the circle has radius 9 and the image spans x - 10 to x + 10.
    auto handle = [&](int32_t which, int32_t index, const TextureAtlasRef& image) {
        const float x = WaveformSampleToPixelX(index, true) + float(scale.Width());
        const Color color = hoverTrimLoop == which ? Theme::WhiteColor : Theme::LightGreyColor1;
        c.FillCircle(x, float(h / 2), (h - 2) / 2, color);
        // Reaches past the ruler's height so that no gap is left at its lower edge.
        c.DrawLine(x, float(h / 2), x, float(2 * h), color, 3);
        c.DrawTextureAtlasCentered(image, x - float(h) / 2, 0.0f, float(h), float(h), 1.0f, Theme::DarkGreyColor1);
    };
    if (sample.HasTrimEnabled()) {
        handle(TrimStart, sample.TrimMin(), bmpTrimStart);
        handle(TrimEnd, sample.TrimMax(), bmpTrimEnd);
    }
    if (sample.HasLoopPoint())
        handle(LoopHandle, sample.LoopPoint(), bmpLoop);
}

void SampleEditor::Viewport::Scale_Rendering(GraphicsBase& g)
{
    g.BackgroundCommandList().FillRectangle(0.0f, 0.0f, float(scale.Width()), float(scale.Height()),
                                            Theme::DarkGreyColor3);
    // The scale has its viewport's height, so the viewport's rows serve it.
    RenderWaveformHorizontalGrid(g.DefaultCommandList(), scale.Width(), true);
    // The border follows the grid because grid lines span the full width and would cut through it.
    g.DefaultCommandList().DrawRectangle(0.0f, 0.0f, float(scale.Width() - 1), float(scale.Height() - 1),
                                         Theme::BlackColor);
}

// Draws an inset with the samples around the loop end on the left and those around the loop start
// on the right, so the jump made when looping shows as a step at the centre line.
void SampleEditor::Viewport::RenderLoopStitch(GraphicsBase& g)
{
    const Sample& sample = *editor.EditedSample();
    // The cache has to be brought up to date for this sample and channel before its data is read.
    pcmCache.ConditionalUpdate(sample, channelIndex);
    const std::vector<float>* pcm = pcmCache.SourcePcmData();
    // Nothing to show around a seam of an empty source.
    if (!pcm || pcm->empty())
        return;
    const int32_t count = int32_t(pcm->size());
    // Without trimming the loop ends on the last sample; without a loop point it starts at the
    // trim start, or at 0. Clamping keeps both anchors inside the cached data.
    const int32_t loopEnd = std::clamp(sample.HasTrimEnabled() ? sample.TrimMax() : count - 1, 0, count - 1);
    const int32_t loopStart = std::clamp(
        sample.HasLoopPoint() ? sample.LoopPoint() : (sample.HasTrimEnabled() ? sample.TrimMin() : 0), 0, count - 1);
    const int32_t w = Width(), h = Height();
    const int32_t margin = Context().Theme ? Context().Theme->MarginLarge : 8;
    const int32_t radius = Context().Theme ? Context().Theme->CornerRadius : 4;
    // At 900 by 200 pixels with margin 8 and top and bottom margins of 10, the box is 300 by 100
    // and spans rows 82 to 182.
    const float boxX = float(margin), boxY = float(h - margin - editor.TopDownMargins() - h / 2);
    const float boxW = float(w / 3), boxH = float(h / 2);
    CommandList& c = g.DefaultCommandList();
    c.PushClipRegion(boxX, boxY, boxW, boxH, 1.0f, radius);
    c.FillRectangle(boxX, boxY, boxX + boxW, boxY + boxH, Theme::DarkGreyColor2);
    c.DrawRectangle(boxX, boxY, boxX + boxW - 1, boxY + boxH - 1, Theme::MediumGreyColor2);
    // 256 points leave 255 gaps.
    const float step = boxW / 255.0f;
    // Follows the editor's vertical zoom but has no inner margin: at zoom 1 an amplitude of 1
    // touches the top of the box, and higher zooms are cut by the clip region.
    auto row = [&](float v) { return boxY + boxH / 2 - boxH / 2 * editor.ZoomY() * v; };
    const float centre = boxX + boxW / 2;
    // Holds 256 points as alternating x and y values.
    std::vector<float> points(512);
    for (int half = 0; half < 2; ++half) {
        // Point k shows the sample k - 128 away from the anchor; the data's
        // first and last samples repeat past its ends. The left curve ends on
        // the loop end one step before the seam, the right one starts on the
        // loop start at the seam.
        const int32_t anchor = half == 0 ? loopEnd : loopStart;
        const float shift = half == 0 ? -step : 0.0f;
        for (int32_t k = 0; k < 256; ++k) {
            const int32_t index = std::clamp(anchor + k - 128, 0, count - 1);
            points[size_t(2 * k)] = centre + float(k - 128) * step + shift;
            points[size_t(2 * k + 1)] = row((*pcm)[size_t(index)]);
        }
        // Both curves are computed across the whole box, so each is clipped to its own half;
        // otherwise samples past the loop end and before the loop start would overlap at the seam.
        c.PushClipRegion(half == 0 ? boxX : centre, boxY, boxW / 2, boxH);
        c.DrawLine(points, sample.GetColor(), 2, true);
        c.PopClipRegion();
    }
    c.DrawLine(boxX + boxW / 2, boxY, boxX + boxW / 2, boxY + boxH, Theme::MediumGreyColor2);
    // Balances the outer clip region pushed before the box was filled.
    c.PopClipRegion();
}

} // namespace ostra
