/*
 * Draws a framed preview curve for a bit crusher effect. Rendering first compares the effect's two
 * settings with cached copies and calls BuildCrushedSine only on a difference, then strokes the
 * cached points. For a provider of another kind the cast gives null, the point list stays empty
 * and just the frame appears.
 */
#include "editors/instrument/controls/BitCrusherControl.h"

#include "editors/instrument/controls/ControllerAccent.h"
#include "editors/instrument/controls/CrushedSine.h"
#include "generators/effects/BitCrusherEffect.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

BitCrusherControl::BitCrusherControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo&)
    : Control(ctx), provider(provider), crusher(dynamic_cast<BitCrusherEffect*>(provider))
{
    // Two floats, x and y, per point: 960 for 480 points, so a rebuild need not grow the vector.
    cachedLine.reserve(size_t(2 * NumPoints));
    Resize(width, 100);
}

void BitCrusherControl::ConditionalUpdateCachedCurve()
{
    if (!crusher || (crusher->BitDepth() == cachedBitDepth && crusher->SampleRate() == cachedSampleRate))
        return;
    cachedBitDepth = crusher->BitDepth();
    cachedSampleRate = crusher->SampleRate();
    BuildCrushedSine(cachedBitDepth, cachedSampleRate, width, height, NumPoints, cachedLine);
}

void BitCrusherControl::OnResize(ResizeEventArgs&)
{
    // The points are in pixels, so a new size needs a new curve.
    cachedBitDepth = -1;
    cachedSampleRate = -1;
}

void BitCrusherControl::OnRender(GraphicsBase& g)
{
    ConditionalUpdateCachedCurve();
    CommandList& c = g.DefaultCommandList();
    const Color accent = ControllerAccent(provider);
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, Theme::DarkGreyColor1, accent);
    // Four floats are two points, the least that make a line.
    if (cachedLine.size() >= 4)
        c.DrawNiceSmoothLine(cachedLine, accent, 3);
}

} // namespace ostra
