// The frame (or seconds) grid, the selection band, the bars and the rate
// line of the sequence viewport.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "editors/frame/EditorUtils.h"
#include "editors/instrument/envelopes/FrameBarLook.h"
#include "editors/instrument/envelopes/SequenceViewport.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/project/Project.h"
#include "platform/formatters/StringFormatters.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Font.h"
#include "render/text/Fonts.h"

namespace ostra {

using V = SequenceEnvelopeEditor::SequenceViewport;

namespace {

using FrameBarLook::IdleFillAlpha;
using FrameBarLook::PlayingFillAlpha;

// Gives the digits needed to write the whole numbers below x: 64 gives 2, and 1000 gives 3 because
// the largest number below it is 999. Values up to 1 give 0, which also keeps zero and negatives
// away from the logarithm.
int CeilLog10(float x) { return x <= 1.0f ? 0 : int(std::ceil(std::log10(x))); }

} // namespace

// Lines every t frames, t the smallest power of two whose labels fit.
void V::RenderVerticalGrid(CommandList& c, int height, int offsetX, bool labels, bool inRuler) const
{
    const SequenceEnvelope* envelope = SeqEnv();
    const Font* font = ViewportFont();
    if (!envelope || !font)
        return;
    const EnvelopeEditor& editor = Editor();
    const bool seconds = seqEditor.DisplaySeconds();
    const int length = envelope->Length();
    const float fps = FramesPerSecond();
    // A seconds label sits beside its line and needs a margin; a frame number is centred between
    // two lines and needs none.
    const int labelMargin = seconds ? TimelineLabelMargin() : 0;
    // Seconds are sized from the length in milliseconds plus two characters: 120 frames at 60 fps
    // are 2000 ms, so 4 + 2 = 6. Frame numbers run to length - 1, which is what CeilLog10 of the
    // length covers.
    const int digits = seconds ? CeilLog10(float(length) / fps * 1000.0f) + 2 : CeilLog10(float(length));
    const int labelWidth = charSizeX * digits;
    const float frameWidth = float(Width()) * BaseScaleX() * editor.ZoomX();
    int step = 1;
    // With 5 pixel frames and 14 pixel labels the spans tried are 5, 10 and 20, so step ends at 4.
    // The cap at 2^20 ends the loop when a zero frame width would never make room.
    while (float(step) * frameWidth - float(2 * labelMargin) <= float(labelWidth) && step < (1 << 20))
        step *= 2;
    const float firstVisible = editor.PixelXToEnvelope(0);
    const float lastVisible = editor.PixelXToEnvelope(Width());
    // Rounded down to a multiple of step, so that lines stay on the same frames while scrolling: a
    // left edge at frame 13.7 with step 4 starts at 12.
    const int first = std::max(0, step * (int(std::floor(std::max(firstVisible, 0.0f))) / step));
    const int lastShown = int(std::ceil(std::min(lastVisible, float(length))));
    // Rounded up to the next multiple so the label of a partly visible cell is still drawn, then
    // held to the length: a right edge at 30.2 with step 4 gives 31, then 32.
    const int last = std::min(length, step * ((lastShown + step - 1) / step));
    const int flags = inRuler ? TextMiddle : TextTop;
    const float labelY = inRuler ? float(height) / 2.0f : 0.0f;
    for (int b = first; b <= last; b += step) {
        const float x = float(editor.EnvelopeToPixelX(float(b)) + offsetX);
        c.DrawLine(x, 0.0f, x, float(height), Theme::BlackColor);
        // A frame number names the cell after its line, and no frame follows the end. A seconds
        // label names the line itself, so the end keeps one.
        if (!labels || (b == length && !seconds))
            continue;
        if (seconds) {
            c.DrawText(StringFormatters::SecondsCompactFormatter.Format(float(b) / fps, StringFormatMode::Display),
                       font, x + float(labelMargin), labelY, Theme::LightGreyColor1, TextLeft | flags);
        } else {
            const float next = float(editor.EnvelopeToPixelX(float(b + step)) + offsetX);
            c.DrawText(std::to_string(b), font, (x + next) / 2.0f, labelY, Theme::LightGreyColor1, TextCenter | flags);
        }
    }
}

void V::RenderSelectionRect(CommandList& c, int height, int offsetX) const
{
    if (!seqEditor.IsSelectionRectValid())
        return;
    const EnvelopeEditor& editor = Editor();
    const float x0 = float(editor.EnvelopeToPixelX(float(seqEditor.SelectionMin())) + offsetX);
    // SelectionMax is itself selected, so the band runs to the start of the frame after it: frames
    // 3 to 5 cover 3 up to 6.
    const float x1 = float(editor.EnvelopeToPixelX(float(seqEditor.SelectionMax() + 1)) + offsetX);
    FrameBarLook::FillSelectionBand(c, x0, x1, height);
}

// Draws one bar for each frame in view, from the bottom of the value range to the frame's value,
// with its number where there is room. A playing frame is looked up by its time, and that look
// wins over the selected one.
void V::RenderSequence(GraphicsBase& g) const
{
    const SequenceEnvelope* envelope = SeqEnv();
    if (!envelope || !envelope->Parameter())
        return;
    const EnvelopeEditor& editor = Editor();
    const ParameterInfo& param = *envelope->Parameter();
    const Font* valueFont = GetFonts().FontVerySmall;
    const Color color = editor.EnvelopeColor();
    const float min = seqEditor.MinValue(), max = seqEditor.MaxValue();
    // Bars stand on the parameter's minimum, not on zero, so a negative value in a signed range
    // still rises from the bottom.
    const float base = float(editor.EnvelopeToPixelY(min));
    // The two ends of the range stand in for all values, so whether numbers are shown does not
    // change while values are edited.
    const int widestLabel = std::max(valueFont->MeasureString(param.Format(min, StringFormatMode::Display)),
                                     valueFont->MeasureString(param.Format(max, StringFormatMode::Display)));

    std::array<EnvelopeTimeValue, EditorUtils::MaxReadbackEnvelopeValues> playing{};
    const int playingCount = GetPlayingEnvelopeValues(PlayingValues(playing));
    // Times are compared exactly, so a playing value marks a bar when its time is a whole frame
    // number. The search covers the filled part of the array and not its zeroed rest, which would
    // mark frame 0.
    const auto isPlaying = [&](int frame) {
        for (int i = 0; i < playingCount; i++)
            if (playing[size_t(i)].Time == float(frame))
                return true;
        return false;
    };

    CommandList& bars = g.DefaultCommandList();
    CommandList& selected = g.ForegroundCommandList();
    const int length = envelope->Length();
    const int first = std::max(0, int(std::floor(std::max(editor.PixelXToEnvelope(0), 0.0f))));
    // One past the last frame in view: a right edge at 7.2 gives 8, so the partly visible frame 7
    // is drawn. An empty envelope gives 0 and no bars.
    const int last = std::min(length, int(std::ceil(std::min(editor.PixelXToEnvelope(Width()), float(length)))));
    // The width of one frame at the current zoom; a widest label of 20 pixels needs more than 24.
    const bool showValues =
        float(editor.EnvelopeToPixelX(1.0f) - editor.EnvelopeToPixelX(0.0f)) > 1.2f * float(widestLabel);
    const float valueOffset = float(Dpi().ScaleForFont(2));
    const Color selectedFill = Color::Lerp(color, Theme::WhiteColor, 128).Transparent(IdleFillAlpha);
    for (int i = first; i < last; i++) {
        const float value = envelope->Values()[size_t(i)];
        const float x0 = float(editor.EnvelopeToPixelX(float(i)));
        const float x1 = float(editor.EnvelopeToPixelX(float(i + 1)));
        const float top = float(editor.EnvelopeToPixelY(value));
        // Sorted because the value's pixel row can lie on either side of the base row.
        const float y0 = std::min(top, base), y1 = std::max(top, base);
        const bool framePlaying = isPlaying(i);
        if (framePlaying || !seqEditor.IsFrameSelected(i)) {
            const Color fill = color.Transparent(framePlaying ? PlayingFillAlpha : IdleFillAlpha);
            bars.FillAndDrawRectangle(x0, y0, x1, y1, fill, color, framePlaying ? 3 : 1);
        } else {
            bars.FillRectangle(x0, y0, x1, y1, selectedFill);
            // The outline is kept out of the bars' list, where the next frame's bar, starting at
            // the same x, would paint over its right edge.
            selected.DrawRectangle(x0, y0, x1, y1, Theme::WhiteColor, 3);
        }
        if (showValues)
            bars.DrawText(param.Format(value, StringFormatMode::Display), valueFont, (x0 + x1) / 2.0f,
                          top + valueOffset, color, TextCenter | TextTop | TextDropShadow);
    }
}

Point V::RenderEditingContextLabel(GraphicsBase& g, int& alpha)
{
    // The base call comes first because it supplies the position and can change alpha, and the
    // rate line below uses both.
    const Point position = Viewport::RenderEditingContextLabel(g, alpha);
    const SequenceEnvelope* envelope = SeqEnv();
    if (Editor().Compact() || !envelope)
        return position;
    const Project* project = envelope->ParameterController() ? envelope->ParameterController()->Project() : nullptr;
    // An envelope that has no project behind it is described with the highest update rate.
    const int hz = project ? project->UpdateFrequencyHz() : Project::MaxUpdateFrequencyHz;
    const std::string text = SequenceEnvelopeEditor::RateFormat.Format(FramesPerSecond(), hz, envelope->AdvanceRate());
    g.DefaultCommandList().DrawText(text, GetFonts().FontMedium, float(position.x), float(position.y),
                                    Theme::LightGreyColor1.Transparent(alpha), TextLeft | TextDropShadow);
    return position;
}

// Later drawing in a list covers earlier drawing, so the selection band lies over the grid, and
// the gizmos come after RenderSequence to lie over the selected bars' outlines.
void V::OnRender(GraphicsBase& g)
{
    ClippedControl::OnRender(g);
    RenderBackground(g);
    const EnvelopeEditor& editor = Editor();
    // The viewport labels its own grid lines where the editor has no separate scale or ruler to do
    // it.
    RenderHorizontalGrid(g.BackgroundCommandList(), Width(), editor.GetScale() == nullptr, false);
    RenderVerticalGrid(g.BackgroundCommandList(), Height(), 0, editor.GetTimeline() == nullptr, false);
    RenderSelectionRect(g.BackgroundCommandList(), Height(), 0);
    RenderSequence(g);
    RenderGizmos(g.ForegroundCommandList());
    int alpha = 255;
    RenderEditingContextLabel(g, alpha);
}

} // namespace ostra
