/*
 * Draws the delay picture straight from the effect's current mode, mix and feedback on each
 * render, with nothing cached. DelayBarPairs supplies the levels, and DrawBar asks
 * DelayBarRectangle for the place of each half before filling it in the accent colour.
 */
#include "editors/instrument/controls/DelayControl.h"

#include "editors/instrument/controls/ControllerAccent.h"
#include "editors/instrument/controls/DelayBars.h"
#include "generators/effects/DelayEffect.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

// OnRender counts to MaxNumBars but indexes an array sized by kDelayMaxNumBars, so a larger loop
// bound would read past its end.
static_assert(DelayControl::MaxNumBars == kDelayMaxNumBars && DelayControl::Alpha == kDelayFaintAlpha);

DelayControl::DelayControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo&)
    : Control(ctx), provider(provider), delay(dynamic_cast<DelayEffect*>(provider))
{
    Resize(width, 100);
}

void DelayControl::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, Theme::DarkGreyColor1,
                                  ControllerAccent(provider));
    // A provider that is not a delay still gets the frame, but no bars.
    if (!delay)
        return;
    const auto pairs = DelayBarPairs(delay->Mode(), delay->Mix(), delay->Feedback());
    for (int i = 0; i < MaxNumBars; i++) {
        const DelayBarPair& pair = pairs[size_t(i)];
        DrawBar(c, i, false, pair.upperAlpha, pair.level);
        DrawBar(c, i, true, pair.lowerAlpha, pair.level);
    }
}

void DelayControl::DrawBar(CommandList& list, int index, bool lower, int alpha, float level) const
{
    // Height 100 with margin 8 leaves 42 pixels per half, so a level of 0.01 gives 0.42, rounds to
    // 0 and draws nothing.
    const auto bar = DelayBarRectangle(index, lower, level, width, height, GetTheme().MarginLarge);
    if (bar)
        list.FillRectangle(float(bar->x0), float(bar->y0), float(bar->x1), float(bar->y1),
                           ControllerAccent(provider).Transparent(alpha));
}

} // namespace ostra
