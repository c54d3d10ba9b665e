/*
 * Draws a clickable text, image or both and turns pointer events into Click and RightClick. The
 * pointer handlers keep the hover and press flags and send their clicks through TriggerClickEvent.
 * OnRender lets the optional callbacks override the stored image, tint, dimming and text, paints
 * the background and leaves the content to RenderContent. The image and its scaled size are looked
 * up together, since layout and drawing both rely on that size.
 */
#include "controls/widgets/Button.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

Button::Button(const ControlContext& ctx, const std::string& imageName, const std::string& text)
    : Control(ctx), text(text), imageName(imageName), margin(Dpi().ScaleForWindow(4)), font(GetFonts().FontMedium),
      foreColor(Theme::LightGreyColor1), backColor(Color(0u)), borderColor(Color(0u))
{
    UpdateAtlasBitmap();
}

void Button::SetImageName(const std::string& value)
{
    if (value == imageName)
        return;
    imageName = value;
    UpdateAtlasBitmap();
    MarkDirty();
}

void Button::SetImageScale(float value)
{
    // The scale is stored even when no image is loaded; UpdateAtlasBitmap applies it at the next
    // lookup.
    if (!SetAndMarkDirty(imageScale, value) || !bmp)
        return;
    scaledImageSize = Point(int(std::lround(bmp.Width() * imageScale)), int(std::lround(bmp.Height() * imageScale)));
}

void Button::UpdateAtlasBitmap()
{
    if (imageName.empty())
        return;
    bmp = Graphics().GetTextureAtlasRef(imageName);
    scaledImageSize = Point(int(std::lround(bmp.Width() * imageScale)), int(std::lround(bmp.Height() * imageScale)));
}

const Font* Button::GetFontInternal() const { return font ? font : GetFonts().FontMedium; }

void Button::SetFont(const Font* value)
{
    font = value;
    MarkDirty();
}

void Button::AutoSizeToImage() { Resize(scaledImageSize.x, scaledImageSize.y); }

int Button::AutosizeWidth(float scale)
{
    int w = width;
    const bool hasText = !text.empty(), hasImage = !imageName.empty();
    // The three margins stand before the image, between image and text, and after the text: a text
    // of 60, a margin of 4 and an image of 16 give 88.
    if (hasText && hasImage)
        w = GetFontInternal()->MeasureString(text) + 3 * margin + scaledImageSize.x;
    else if (hasImage)
        w = scaledImageSize.x;
    else if (hasText)
        w = GetFontInternal()->MeasureString(text);
    // With neither text nor image the current width is scaled. The cast drops the fraction, and
    // the result is at least 1.
    width = std::max(1, int(w * scale));
    return width;
}

void Button::InvokeClick()
{
    if (!Click.Empty())
        Click.Raise(this);
}

std::string Button::ToString() const
{
    // An empty text counts as blank too, as all_of is true for an empty range. The unsigned char
    // parameter matters because isspace is undefined for negative values.
    const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isspace(ch); });
    return blank ? imageName : text;
}

// A set EnabledEvent takes precedence over the stored flag. The cast is there because the callback
// takes a non-const control.
bool Button::Enabled() const { return EnabledEvent ? EnabledEvent(const_cast<Button*>(this)) : enabled; }

void Button::SetEnabled(bool value)
{
    SetAndMarkDirty(enabled, value);
    ClearFocusIfInvisibleOrDisabled();
}

void Button::TriggerClickEvent(PointerEventArgs& e, bool left)
{
    ControlEvent& event = left ? Click : RightClick;
    if (!event.Empty())
        event.Raise(this);
    // Runs after the subscribers, and also when there are none.
    if (handleOnClick)
        e.MarkHandled();
}

void Button::OnPointerDown(PointerEventArgs& e)
{
    // A right press counts only when RightClick has a subscriber; otherwise it neither shows as
    // pressed nor gets marked handled here.
    if (e.Left() || (e.Right() && !RightClick.Empty())) {
        // A mouse click fires on the press unless clickOnMouseUp delays it to the release.
        if (!e.IsTouchEvent() && !clickOnMouseUp)
            TriggerClickEvent(e, e.Left());
        press = true;
    }
    MarkDirty();
}

void Button::OnPointerUp(PointerEventArgs& e)
{
    // A left touch is left out here because OnTouchClick raises that click.
    const bool left = !e.IsTouchEvent() && e.Left();
    const bool right = e.Right() && !RightClick.Empty();
    if ((left || right) && (clickOnMouseUp || e.IsTouchEvent()))
        TriggerClickEvent(e, e.Left());
    if (press) {
        press = false;
        MarkDirty();
    }
}

void Button::OnTouchClick(PointerEventArgs& e) { TriggerClickEvent(e, true); }

void Button::OnPointerEnter()
{
    if (!hover) {
        hover = true;
        MarkDirty();
    }
}

void Button::OnPointerLeave()
{
    if (hover) {
        hover = false;
        MarkDirty();
    }
    // Leaving also ends the pressed look, so it does not linger if the button is released
    // elsewhere.
    if (press) {
        press = false;
        MarkDirty();
    }
}

// Multiplies two alphas on the 0 to 255 scale: 128 applied to a colour with alpha 128 gives 64.
static Color WithScaledAlpha(Color c, int alpha) { return Color::FromArgb(std::min(255, alpha * c.A() / 255), c); }

void Button::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const bool isEnabled = Enabled();
    // EnabledEvent can switch the button off while the pointer is over it, without a call to
    // SetEnabled, so the old hover and press state is dropped at drawing time.
    if (!isEnabled && hover) {
        hover = false;
        press = false;
    }
    Color tint = foreColor;
    Color fill = backColor;
    if (ImageEvent) {
        // The callback receives tint by reference and may change it. The atlas is searched again
        // only when the returned name differs.
        const std::string name = ImageEvent(this, tint);
        if (name != imageName) {
            imageName = name;
            UpdateAtlasBitmap();
        }
    }
    const int dim = DimmingEvent ? DimmingEvent(this) : dimming;
    if (transparent) {
        // Dimming can only lower the alpha chosen by state: a hovered button with dimming 100 uses
        // 100, and with dimming 200 it stays at 128.
        const int a = !isEnabled ? 64 : hover ? 128 : 255;
        tint = WithScaledAlpha(tint, std::min(a, dim));
    } else if (!isEnabled) {
        fill = Color::FromArgb(64, backColor);
    } else if (hover) {
        fill = backColor.Lighten(8);
    }
    // Text and outline follow dimming and the enabled state but not hover, unlike the tint of a
    // transparent button.
    const int contentAlpha = std::min(dim, isEnabled ? 255 : 64);
    const Color outline = WithScaledAlpha(borderColor, contentAlpha);
    const Rectangle box(0, 0, width, height);
    if (!roundedTop && !roundedBottom) {
        c.FillRectangle(box, fill);
        c.DrawRectangle(box, outline, 1);
    } else if (borderColor.A() == 0) {
        const auto sides = roundedTop && roundedBottom ? RoundedRectangleSides::AllSides
                           : roundedTop                ? RoundedRectangleSides::TopOnly
                                                       : RoundedRectangleSides::BottomOnly;
        c.FillRoundedRectangle(box, GetTheme().CornerRadius, fill, sides);
    } else {
        // A visible outline only reads well around all four corners.
        c.FillAndDrawRoundedRectangle(box, GetTheme().CornerRadius, fill, outline, RoundedRectangleSides::AllSides);
    }
    const std::string shownText = TextEvent ? TextEvent(this) : text;
    // Pressed content moves down by one pixel while the background stays in place.
    c.PushTranslation(0.0f, press ? 1.0f : 0.0f);
    RenderContent(c, shownText, tint, WithScaledAlpha(foreColor, contentAlpha));
    c.PopTransform();
}

void Button::RenderContent(CommandList& c, const std::string& shownText, Color tint, Color textColor)
{
    const int sw = scaledImageSize.x, sh = scaledImageSize.y;
    const int ellipsisOrClip = ellipsis ? TextEllipsis : TextClip;
    if (shownText.empty()) {
        // Adding 1 rounds an odd gap up: an image 17 wide in a button of 24 starts at 4, not 3.
        if (bmp)
            c.DrawTextureAtlas(bmp, float((width - sw + 1) / 2), float((height - sh + 1) / 2), imageScale, tint);
    } else if (!bmp) {
        c.DrawText(shownText, GetFontInternal(), 0, 0, textColor, TextMiddleCenter | (ellipsis ? TextEllipsis : 0),
                   float(width), float(height));
    } else if (bottomText) {
        // Image and text line are centred as one block: height 64, image 32 and ZeroHeight 12 put
        // the image at 10 and the text at 42.
        const int y = (height - sh - GetFontInternal()->ZeroHeight()) / 2;
        c.DrawTextureAtlas(bmp, float((width - sw) / 2), float(y), imageScale, tint);
        c.DrawText(shownText, GetFontInternal(), 0, float(y + sh), textColor, TextTop | TextCenter | ellipsisOrClip,
                   float(width), float(height - sh));
    } else {
        // Uses the same margins as AutosizeWidth: one before the image and a second between image
        // and text.
        c.DrawTextureAtlas(bmp, float(margin), float((height - sh) / 2), imageScale, tint);
        c.DrawText(shownText, GetFontInternal(), float(sw + 2 * margin), 0, textColor, TextMiddleLeft | ellipsisOrClip,
                   float(width - sw - 2 * margin), float(height));
    }
}

} // namespace ostra
