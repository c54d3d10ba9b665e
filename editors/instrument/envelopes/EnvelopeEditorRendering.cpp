// What every envelope viewport draws the same way: its background with the
// loop band and the marker lines, the value grid, the caption, and the two
// rulers of the full form.
#include <algorithm>

#include "editors/frame/EditorUtils.h"
#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "model/envelopes/Envelope.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

// This is 92 of 255, about 36 percent, so the background still shows through the band.
constexpr int LoopBandAlpha = 0x5C;

} // namespace

// The base draws no selection, yet RenderTimeline calls this between its grid and its border.
void EnvelopeEditor::Viewport::RenderSelectionRect(CommandList&, int, int) const {}

// The fills go to the background list and the marker lines to the foreground list, which leaves
// the default list between them for other content.
void EnvelopeEditor::Viewport::RenderBackground(GraphicsBase& g)
{
    CommandList& background = g.BackgroundCommandList();
    const float w = float(Width()), h = float(Height());
    background.FillRectangle(0.0f, 0.0f, w, h, Theme::DarkGreyColor2);
    if (envelope && envelope->HasLoopPoint()) {
        // With no release the loop runs to the envelope's end.
        const float end = envelope->HasReleasePoint() ? envelope->Release() : EnvelopeEndX();
        // Both ends pass through the editor's mapping, so the band follows zoom and scroll
        // together with the lines at its edges.
        const int x0 = editor.EnvelopeToPixelX(envelope->Loop());
        const int x1 = editor.EnvelopeToPixelX(end);
        // A release at or before the loop point leaves no band. For example, a loop at pixel 100
        // and a release at 80 draw only their lines.
        if (x1 > x0)
            background.FillRectangle(float(x0), 0.0f, float(x1), h,
                                     Theme::DarkGreyColor4.Transparent(LoopBandAlpha));
    }
    RenderLoopReleaseLines(g.ForegroundCommandList(), 0);
}

// The scale draws its labels through this same method. Since the callback places values with
// EnvelopeToPixelY, grid lines, labels and marker-free content agree at any zoom. The compact form
// has no value grid.
void EnvelopeEditor::Viewport::RenderHorizontalGrid(CommandList& c, int width, bool labels, bool centred) const
{
    if (editor.Compact() || !envelope || !envelope->Parameter())
        return;
    EditorUtils::RenderParameterHorizontalGrid(
        c, font, Context(), *envelope->Parameter(), envelope->ParameterController(), width,
        editor.VirtualSizeYWithoutTopDownMargins(), labels, centred, true, true,
        [this](float value) { return float(editor.EnvelopeToPixelY(value)); });
}

// The offset shifts viewport pixels into the target's own coordinates; the viewport itself passes
// 0. A marker that is absent gets position 0, and its false flag goes along with it.
void EnvelopeEditor::Viewport::RenderLoopReleaseLines(CommandList& c, int offsetX) const
{
    if (!envelope)
        return;
    const bool loop = envelope->HasLoopPoint(), release = envelope->HasReleasePoint();
    if (!loop && !release)
        return;
    EditorUtils::RenderLoopReleaseLines(c, GetTheme(), loop, release,
                                        loop ? editor.EnvelopeToPixelX(envelope->Loop()) + offsetX : 0,
                                        release ? editor.EnvelopeToPixelX(envelope->Release()) + offsetX : 0,
                                        Height(), hoverLoopRelease, !editor.Compact());
}

// The handles belong to the time ruler and take its height, so the compact form, which has no
// ruler, stops at the first test.
void EnvelopeEditor::Viewport::RenderLoopReleaseGizmos(CommandList& c, int offsetX) const
{
    if (!envelope || !editor.GetTimeline())
        return;
    const bool loop = envelope->HasLoopPoint(), release = envelope->HasReleasePoint();
    if (!loop && !release)
        return;
    EditorUtils::RenderLoopReleaseGizmos(c, GetTheme(), bmpLoopPoint, bmpReleasePoint, loop, release,
                                         loop ? editor.EnvelopeToPixelX(envelope->Loop()) + offsetX : 0,
                                         release ? editor.EnvelopeToPixelX(envelope->Release()) + offsetX : 0,
                                         editor.GetTimeline()->Height(), hoverLoopRelease);
}

// The full form hands over to the shared label code, which also receives alpha. The compact form
// draws just the parameter's name in its controller's colour and reports full opacity and (0, 0),
// even when there is no name to draw.
Point EnvelopeEditor::Viewport::RenderEditingContextLabel(GraphicsBase& g, int& alpha)
{
    if (!editor.Compact())
        return EditorUtils::RenderEditingContextLabel(*this, editor.EditingContext(), alpha);
    alpha = 255;
    if (envelope && envelope->Parameter() && envelope->ParameterController()) {
        const float at = float(Dpi().ScaleForFont(12));
        g.DefaultCommandList().DrawText(envelope->Parameter()->LocalizedName(), GetFonts().FontMedium, at, at,
                                        envelope->ParameterController()->ParameterColor(),
                                        TextLeft | TextDropShadow);
    }
    return Point(0, 0);
}

// Runs from the ruler's Rendering event, which HookRulers connects only if a ruler exists, so the
// pointer needs no check here.
void EnvelopeEditor::Viewport::RenderTimeline(GraphicsBase& g)
{
    const Ruler& timeline = *editor.GetTimeline();
    const int w = timeline.Width(), h = timeline.Height();
    const int scaleWidth = editor.ScaleSizeX();
    g.BackgroundCommandList().FillRectangle(0.0f, 0.0f, float(w), float(h), Theme::DarkGreyColor3);
    // The ruler starts left of the viewport by the scale's width, so its content is shifted by
    // that much: with a scale 50 wide, viewport pixel 0 is drawn at x 50. Without the shift the
    // ruler would not line up with the curve.
    RenderVerticalGrid(g.DefaultCommandList(), h, scaleWidth, true, true);
    RenderSelectionRect(g.DefaultCommandList(), h, scaleWidth);
    CommandList& foreground = g.ForegroundCommandList();
    foreground.DrawRectangle(0.0f, 0.0f, float(w), float(h), Theme::BlackColor);
    // The corner above the scale covers what the grid drew left of time 0.
    foreground.FillAndDrawRectangle(0.0f, 0.0f, float(scaleWidth), float(h), Theme::DarkGreyColor3, Theme::BlackColor);
    // The handles come after the corner fill, so one close to time 0 is not cut off by it.
    RenderLoopReleaseGizmos(foreground, scaleWidth);
}

// The scale begins at the same height as the viewport, so rows from EnvelopeToPixelY fit without
// an offset, unlike the ruler's columns. As with the ruler, the event that leads here exists only
// with the control.
void EnvelopeEditor::Viewport::RenderScale(GraphicsBase& g)
{
    const Ruler& scale = *editor.GetScale();
    const float w = float(scale.Width()), h = float(scale.Height());
    g.BackgroundCommandList().FillRectangle(0.0f, 0.0f, w, h, Theme::DarkGreyColor3);
    RenderHorizontalGrid(g.DefaultCommandList(), scale.Width(), true, true);
    g.ForegroundCommandList().DrawRectangle(0.0f, 0.0f, w, h, Theme::BlackColor);
}

} // namespace ostra
