/*
 * Draws a room picture for a reverb effect. Each render passes the current room size, damping and
 * width to BuildRoomPicture, which fills the picture that is then stroked, so a changed setting
 * needs no cache reset.
 */
#include "editors/instrument/controls/FreeverbControl.h"

#include "editors/instrument/controls/ControllerAccent.h"
#include "generators/effects/FreeverbEffect.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"

namespace ostra {

namespace {
constexpr int kLineWidth = 3;
}

FreeverbControl::FreeverbControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo&)
    : Control(ctx), provider(provider), freeverb(dynamic_cast<FreeverbEffect*>(provider))
{
    Resize(width, 100);
}

void FreeverbControl::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color accent = ControllerAccent(provider);
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, Theme::DarkGreyColor1, accent);
    // A provider that is not a reverb gets the frame alone.
    if (!freeverb)
        return;
    BuildRoomPicture(freeverb->RoomSize(), freeverb->Damp(), freeverb->Width(), width, height, picture);
    // The room is drawn in one form at most: the plain rectangle goes first, and the outline is
    // used only without it.
    if (picture.plainRectangle)
        c.DrawRectangle(float(picture.left), float(picture.top), float(picture.left + picture.roomWidth),
                        float(picture.top + picture.roomHeight), accent, kLineWidth, true);
    else if (!picture.outline.empty())
        c.DrawNiceSmoothLine(picture.outline, accent, kLineWidth);
    // The wave is drawn whichever form the room took, provided it has at least two points.
    if (picture.wave.size() >= 4)
        c.DrawNiceSmoothLine(picture.wave, accent, kLineWidth);
}

} // namespace ostra
