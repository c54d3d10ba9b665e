/*
 * Queues the fill, then the border over its edge, and only then calls Container::OnRender, so the
 * background comes before whatever the base class draws in the same list.
 */
#include "controls/PanelContainer.h"

#include "render/CommandList.h"
#include "render/GraphicsBase.h"

namespace ostra {

namespace {
constexpr Color kBlack(0, 0, 0);
}

// A border is drawn whatever the fill colour.
void PanelContainer::OnRender(GraphicsBase& g)
{
    if (color.value != 0 || border) {
        CommandList& c = g.GetCommandList(GraphicsLayer::Default);
        if (color.value != 0)
            c.FillRectangle(0, 0, float(width), float(height), color);
        if (border)
            c.DrawRectangle(0, 0, float(width), float(height), kBlack);
    }
    Container::OnRender(g);
}

} // namespace ostra
