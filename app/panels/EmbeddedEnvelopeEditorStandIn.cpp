/*
 * Draws a placeholder box with a fixed envelope-like line, a caption and an edit button at its
 * right edge. A click on the button is passed on as EditButtonClicked. The button is placed by the
 * constructor and again after each resize, since its position depends on the width.
 */
#include "app/panels/EmbeddedEnvelopeEditorStandIn.h"

#include "controls/widgets/Button.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

EmbeddedEnvelopeEditorStandIn::EmbeddedEnvelopeEditorStandIn(const ControlContext& ctx, Envelope* env,
                                                             std::string kind, std::string name)
    : Container(ctx), envelope(env), kindName(std::move(kind)), parameterName(std::move(name))
{
    // The container takes the button over; editButton only points to it.
    editButton = AddOwnedControl(std::make_unique<Button>(ctx, "Edit", ""));
    editButton->Click.Subscribe([this](Control*) { RaiseControl(EditButtonClicked); });
    PlaceEditButton();
}

void EmbeddedEnvelopeEditorStandIn::PlaceEditButton()
{
    const int size = Dpi().ScaleForWindow(24);
    const int m = GetTheme().MarginSmall;
    // With a width of 300, a size of 24 and a margin of 4 the button starts at 272 and ends 4
    // short of the edge.
    editButton->Move(width - size - m, m, size, size);
}

void EmbeddedEnvelopeEditorStandIn::OnResize(ResizeEventArgs& e)
{
    Container::OnResize(e);
    PlaceEditButton();
}

void EmbeddedEnvelopeEditorStandIn::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, Theme::DarkGreyColor1,
                                  Theme::MediumGreyColor1);
    const float h = float(height);
    // In a control of 200 by 100 the line runs through (0, 75), (40, 25), (120, 50) and (200, 75).
    c.DrawLine(0.0f, h * 0.75f, float(width) * 0.2f, h * 0.25f, Theme::MediumGreyColor2);
    c.DrawLine(float(width) * 0.2f, h * 0.25f, float(width) * 0.6f, h * 0.5f, Theme::MediumGreyColor2);
    c.DrawLine(float(width) * 0.6f, h * 0.5f, float(width), h * 0.75f, Theme::MediumGreyColor2);
    c.DrawText(kindName + " - " + parameterName, GetFonts().FontMedium, 0.0f, 0.0f, Theme::LightGreyColor1,
               TextMiddleCenter | TextEllipsis, float(width), h);
    // The base class renders last, so the box does not cover what it draws.
    Container::OnRender(g);
}

} // namespace ostra
