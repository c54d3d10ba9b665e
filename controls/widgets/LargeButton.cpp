/*
 * The constructor builds the icon, the title and the optional description, and ties the tile's
 * height to the description's bottom edge or, without one, to the icon. The children lie over the
 * tile, so presses on them arrive through the container notifications and are led to the same
 * Click event as presses on the tile itself. Rendering paints the background first and then the
 * children.
 */
#include "controls/widgets/LargeButton.h"

#include <algorithm>

#include "controls/images/ImageBox.h"
#include "controls/widgets/Label.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

LargeButton::LargeButton(const ControlContext& ctx, const std::string& imageName, const std::string& titleText,
                         const std::string* descriptionText, Color foreColor, Color backColor)
    : Container(ctx), backColor(backColor), foreColor(foreColor)
{
    supportsDoubleClick = true;
    const int m = GetTheme().MarginLarge;
    // Children are placed and anchored against a wide layout; the caller
    // sets the real width and the anchors stretch them.
    BeginLayout(1000, 96);
    image = std::make_unique<ImageBox>(ctx, imageName);
    image->SetAnchor(AnchorTopLeft);
    image->SetTint(foreColor);
    image->SetSupportsDoubleClick(true);
    // The image takes its size before the title is placed, because the title's position and height
    // are read from it.
    image->AutoSizeToImage();
    image->Move(m, m);
    AddControl(image.get());

    title = std::make_unique<Label>(ctx, titleText);
    title->SetColor(foreColor);
    title->SetFont(descriptionText ? GetFonts().FontMediumBold : GetFonts().FontMedium);
    title->SetSupportsDoubleClick(true);
    title->SetAnchor(AnchorTopAndSides);
    title->Move(image->Right() + m, m, width - image->Right(), image->Height());
    AddControl(title.get());

    // A null pointer means no description; an empty string still creates the label.
    if (descriptionText) {
        description = std::make_unique<Label>(ctx, *descriptionText);
        description->SetAnchor(AnchorTopAndSides);
        description->SetColor(Color::FromArgb(192, foreColor));
        description->SetMultiline(true);
        description->SetSupportsDoubleClick(true);
        // Subscribed before the Move below, so the first layout can already set the tile's height.
        // A description ending at 80 with a margin of 8 gives a tile 88 high. Capturing this is
        // sound because the tile owns the label.
        description->Resized.Subscribe([this](Control*, ResizeEventArgs&) {
            Resize(width, std::max(1, description->Bottom() + GetTheme().MarginLarge));
        });
        AddControl(description.get());
        // The height of 10 is provisional: a multiline label works out its own from the wrapped
        // text.
        description->Move(m, m + image->Bottom(), width - 2 * m, 10);
    } else {
        Resize(width, image->Height() + 2 * m);
    }
    EndLayout(false);
}

LargeButton::~LargeButton()
{
    // The container was given raw pointers, so the children are taken out before the unique_ptr
    // members destroy them.
    RemoveAllControls();
}

void LargeButton::RaiseClick()
{
    if (!Click.Empty())
        Click.Raise(this);
}

void LargeButton::ClickOnLeftPress(const PointerEventArgs& e)
{
    // Touch is left out because the touch handlers raise the click themselves.
    if (e.Left() && !e.Handled() && !e.IsTouchEvent())
        RaiseClick();
}

void LargeButton::OnPointerDown(PointerEventArgs& e) { ClickOnLeftPress(e); }

void LargeButton::OnContainerPointerDownNotify(Control*, PointerEventArgs& e, bool before)
{
    // The notification carries a before flag; acting on one phase keeps a press from counting
    // twice.
    if (before)
        ClickOnLeftPress(e);
}

void LargeButton::Render(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color fill = hover ? backColor.Lighten(10) : backColor;
    const Rectangle r(0, 0, width, height);
    if (selected)
        c.FillAndDrawRoundedRectangle(r, GetTheme().CornerRadius, fill, foreColor, RoundedRectangleSides::AllSides);
    else
        c.FillRoundedRectangle(r, GetTheme().CornerRadius, fill, RoundedRectangleSides::AllSides, true);
    Container::Render(g);
}

} // namespace ostra
