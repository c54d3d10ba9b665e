/*
 * Draws the fill and its black outline only when the colour has some alpha, then raises Rendering
 * in either case if anything subscribes.
 */
#include "controls/Panel.h"

#include "render/CommandList.h"
#include "render/GraphicsBase.h"

namespace ostra {

namespace {
constexpr Color kBlack(0, 0, 0);
}

void Panel::OnRender(GraphicsBase& g)
{
    if (color.A() != 0) {
        CommandList& c = g.GetCommandList(GraphicsLayer::Default);
        c.FillRectangle(0, 0, float(width), float(height), color);
        c.DrawRectangle(0, 0, float(width), float(height), kBlack);
    }
    if (!Rendering.Empty())
        Rendering.Raise(g);
}

} // namespace ostra
