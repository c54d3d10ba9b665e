/*
 * Draws the envelope from registers read anew on each render: the background, a faint fill built
 * segment by segment, then the outline over it, all inside a rounded clip region.
 */
#include "editors/instrument/controls/YMFMEnvelopeControl.h"

#include <array>

#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

namespace {

constexpr int kOutlineWidth = 2;
constexpr int kFillAlpha = 0x10;

// The area under one segment of the outline, down to the bottom edge.
void FillBelowSegment(CommandList& c, YMEnvelopePoint a, YMEnvelopePoint b, int bottom, Color color)
{
    // A stage at its highest rate has no width, so its two points share an x and there is no area
    // to fill.
    if (a.x == b.x)
        return;
    // The corners go along the segment and back along the bottom edge, so the quad's sides do not
    // cross.
    const float quad[] = {float(a.x), float(a.y), float(b.x), float(b.y),
                          float(b.x), float(bottom), float(a.x), float(bottom)};
    c.FillGeometry(quad, color);
}

} // namespace

YMFMEnvelopeControl::Viewport::Viewport(const ControlContext& ctx, YMFMEnvelopeControl& owner)
    : Control(ctx), envCtrl(&owner)
{
}

void YMFMEnvelopeControl::Viewport::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color accent = envCtrl->InstrumentColor();
    const auto shape = YMEnvelopeShape(envCtrl->Registers(), envCtrl->Maxima(), width, height);
    g.PushClipRegion(0.0f, 0.0f, float(width), float(height), 1.0f, GetTheme().CornerRadius,
                     RoundedClipRegionOption::None, RoundedCornerColors(accent));
    c.FillRectangle(0.0f, 0.0f, float(width), float(height), Theme::DarkGreyColor1);
    for (size_t i = 0; i + 1 < shape.size(); i++)
        FillBelowSegment(c, shape[i], shape[i + 1], height, accent.Transparent(kFillAlpha));
    // Holds x, y pairs for the five points YMEnvelopeShape returns; the two sizes must change
    // together.
    std::array<float, 2 * 5> outline;
    for (size_t i = 0; i < shape.size(); i++) {
        outline[2 * i] = float(shape[i].x);
        outline[2 * i + 1] = float(shape[i].y);
    }
    c.DrawNiceSmoothLine(outline, accent, kOutlineWidth);
    // Balances the push above, so whatever is drawn next is not clipped to this view.
    g.PopClipRegion();
}

} // namespace ostra
