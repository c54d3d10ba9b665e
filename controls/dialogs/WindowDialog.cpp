/*
 * Builds and runs the frame that dialogs share: header, bottom buttons and hover tooltips. A
 * subclass sets its size, calls InitControls once, and may then add a custom button; button
 * positions are worked out again when the dialog is shown. Button clicks end in Close, which logs
 * the result and passes it to the base. Tooltips run on a timer that Tick advances and pointer
 * activity resets, and OnRender draws the wrapped lines over the content.
 */
#include "controls/dialogs/WindowDialog.h"

#include <algorithm>

#include "controls/PanelContainer.h"
#include "controls/dialogs/TooltipLines.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/Label.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/TopContainer.h"
#include "platform/localization/LocalizedTexts.h"
#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

static const LocalizedTexts WindowDialogTexts("WindowDialog", {
                                                                  {"AcceptLabel", &WindowDialog::AcceptLabel},
                                                                  {"CancelLabel", &WindowDialog::CancelLabel},
                                                              });

namespace {

const char* ResultName(DialogResult r)
{
    switch (r) {
    case DialogResult::OK:
        return "OK";
    case DialogResult::Cancel:
        return "Cancel";
    case DialogResult::None:
        return "None";
    default:
        return "Other";
    }
}

} // namespace

// Creates no controls, because their layout needs a width that is not set yet; InitControls does
// that after the resize.
WindowDialog::WindowDialog(ControlWindow& win, const std::string& title, DialogFlags flags)
    : Dialog(win, flags), dialogTitle(title), margin(GetTheme().MarginLarge),
      titleBarSizeY(Dpi().ScaleForWindow(24)), tooltipOffsetY(Dpi().ScaleForWindow(24))
{
}

WindowDialog::~WindowDialog() = default;

void WindowDialog::SetInitialSize(int w)
{
    w = std::max(1, w);
    Resize(w, w);
}

void WindowDialog::InitControls()
{
    headerContainer = AddOwnedControl(std::make_unique<PanelContainer>(Context(), Theme::DarkGreyColor3, false));
    headerContainer->Move(0, 0, width, titleBarSizeY);
    headerContainer->SetAnchor(AnchorTopAndSides);

    titleLabel = headerContainer->AddOwnedControl(std::make_unique<Label>(Context(), dialogTitle));
    titleLabel->Move(0, 0, width, titleBarSizeY);
    titleLabel->SetAnchor(AnchorAll);
    titleLabel->SetCentered(true);
    titleLabel->SetFont(GetFonts().FontMediumBold);

    // The flags decide which buttons exist, so both pointers may stay null and later code has to
    // check them. The bottom strip is a button plus a margin above and below: 24 + 2 * 8 = 40. It
    // stays 0 without buttons.
    if (HasFlag(DialogCanCancel)) {
        buttonCancel = MakeBottomButton(CancelLabel);
        buttonCancel->Click.Subscribe([this](Control* s) { ButtonCancel_Click(s); });
        bottomButtonsSize = buttonCancel->Height() + 2 * margin;
    }
    if (HasFlag(DialogCanAccept)) {
        buttonAccept = MakeBottomButton(AcceptLabel);
        buttonAccept->Click.Subscribe([this](Control* s) { ButtonAccept_Click(s); });
        bottomButtonsSize = buttonAccept->Height() + 2 * margin;
    }
    UpdateButtonPositions();
}

// The dialog takes ownership through AddOwnedControl; the returned pointer is only borrowed.
Button* WindowDialog::MakeBottomButton(const std::string& text)
{
    auto button = std::make_unique<Button>(Context(), "", text);
    button->SetBorderColor(Theme::LightGreyColor1);
    button->SetBackgroundColor(Theme::DarkGreyColor3);
    button->SetRoundedTop(true);
    button->SetRoundedBottom(true);
    button->SetTransparent(false);
    button->Resize(std::max(1, Dpi().ScaleForWindow(72)), std::max(1, Dpi().ScaleForWindow(24)));
    button->SetAnchor(AnchorBottomRight);
    return AddOwnedControl(std::move(button));
}

void WindowDialog::AddCustomButton(const std::string& text)
{
    buttonCustom = MakeBottomButton(text);
    // Follows the Accept button's current size, in case it was changed after creation.
    if (buttonAccept)
        buttonCustom->Resize(buttonAccept->Width(), buttonAccept->Height());
    buttonCustom->SetAnchor(AnchorBottomLeft);
    buttonCustom->Click.Subscribe([this](Control* s) { ButtonCustom_Click(s); });
    UpdateButtonPositions();
}

void WindowDialog::PlaceButton(Button* button, int x, int y)
{
    if (!button)
        return;
    // Works on copies of the position, so the button moves only when one of them differs from the
    // target.
    int bx = button->Left(), by = button->Top();
    bool changed = button->SetAndMarkDirty(bx, x);
    // Uses |= rather than a short-circuiting ||, so by is updated even when bx has already
    // changed.
    changed |= button->SetAndMarkDirty(by, y);
    if (changed)
        button->Move(bx, by);
    button->UpdateAnchors();
}

// Cancel anchors the row; without it Accept takes its place at the right.
void WindowDialog::UpdateButtonPositions()
{
    // For a 300 by 200 dialog with 72 by 24 buttons and a margin of 8, y is 168, Cancel sits at x
    // 220, Accept at 140 and the custom button at 8.
    const Button* sizing = buttonCancel ? buttonCancel : buttonAccept;
    if (!sizing)
        return;
    const int w = sizing->Width(), h = sizing->Height();
    const int y = height - h - margin;
    const int rightX = width - w - margin;
    PlaceButton(buttonCancel, rightX, y);
    PlaceButton(buttonAccept, buttonCancel ? rightX - w - margin : rightX, y);
    PlaceButton(buttonCustom, margin, y);
}

void WindowDialog::ButtonAccept_Click(Control*) { Close(DialogResult::OK); }
void WindowDialog::ButtonCancel_Click(Control*) { Close(DialogResult::Cancel); }
void WindowDialog::ButtonCustom_Click(Control*) {}

// Before InitControls there is no label, so the stored title answers; afterwards the label's text
// does.
std::string WindowDialog::Title() const { return titleLabel ? titleLabel->Text() : dialogTitle; }

void WindowDialog::SetTitle(const std::string& value)
{
    dialogTitle = value;
    if (titleLabel && titleLabel->Text() != value) {
        titleLabel->SetText(value);
        if (titleLabel->Multiline())
            titleLabel->AutoSizeHeight();
    }
}

// False as well when there is no Accept button, which makes CanAccept refuse.
bool WindowDialog::AcceptButtonEnabled() const { return buttonAccept && buttonAccept->Enabled(); }

void WindowDialog::SetAcceptButtonEnabled(bool value)
{
    if (!buttonAccept)
        return;
    buttonAccept->SetEnabled(value);
    // A button that has just been disabled must not keep the keyboard focus.
    buttonAccept->ClearFocusIfInvisibleOrDisabled();
}

std::string WindowDialog::AcceptButtonText() const { return buttonAccept ? buttonAccept->Text() : std::string(); }
void WindowDialog::SetAcceptButtonText(const std::string& value)
{
    if (buttonAccept)
        buttonAccept->SetText(value);
}
std::string WindowDialog::CancelButtonText() const { return buttonCancel ? buttonCancel->Text() : std::string(); }
void WindowDialog::SetCancelButtonText(const std::string& value)
{
    if (buttonCancel)
        buttonCancel->SetText(value);
}

void WindowDialog::ShowDialogInternal()
{
    // Restarts the redraw period in Tick each time the dialog is shown.
    tooltipShowTime = 0.0f;
    Dialog::ShowDialogInternal();
    const Point p = WindowPosition();
    Log::LogMessage(LogSeverity::Info, "dialog: " + Title() + " " + std::to_string(width) + "x" +
                                           std::to_string(height) + " at " + std::to_string(p.x) + "," +
                                           std::to_string(p.y));
}

// Logged before the close, whose completion callback may destroy the dialog.
void WindowDialog::Close(DialogResult res)
{
    // A dialog that is not on the stack is not logged, but the base still receives the call.
    const TopContainer* root = dialogWindow.Root();
    if (root && root->IsOnDialogStack(this))
        Log::LogMessage(LogSeverity::Info, "closed: " + Title() + " " + ResultName(res));
    Dialog::Close(res);
}

void WindowDialog::OnShowDialog()
{
    // The size may have changed since InitControls, so the row is placed again before the base
    // shows the dialog.
    UpdateButtonPositions();
    Dialog::OnShowDialog();
}

void WindowDialog::OnKeyDown(KeyEventArgs& e)
{
    Dialog::OnKeyDown(e);
    if (!DialogKeyDown.Empty())
        DialogKeyDown.Raise(this, e);
}

void WindowDialog::OnPointerDown(PointerEventArgs& e)
{
    Dialog::OnPointerDown(e);
    ResetToolTip();
}

void WindowDialog::OnContainerPointerDownNotify(Control*, PointerEventArgs&, bool before)
{
    // The notification comes before and after the container handles the press; only the later one
    // resets.
    if (!before)
        ResetToolTip();
}

void WindowDialog::OnContainerPointerMoveNotify(Control*, PointerEventArgs&) { ResetToolTip(); }

bool WindowDialog::ShouldDisplayTooltip() const { return IsTopDialog() && tooltipTimer > ToolTipDelay; }

void WindowDialog::ResetToolTip()
{
    // Must be asked before the timer is cleared; afterwards the answer is false and the vanished
    // tooltip would get no redraw.
    if (ShouldDisplayTooltip())
        MarkDirty();
    tooltipTimer = 0.0f;
    tooltipLines.clear();
    tooltipLastCtrl = nullptr;
}

void WindowDialog::Tick(float delta)
{
    Dialog::Tick(delta);
    if (tooltipShowTime < 1.0f) {
        // Reaches 1 after a tenth of a unit of delta: two ticks of 0.05 add 0.5 each. Until then
        // each tick redraws the dialog.
        tooltipShowTime = std::min(1.0f, tooltipShowTime + 10.0f * delta);
        MarkDirty();
    }
    // Sampled before the timer advances, so the tick that crosses the delay can be told apart and
    // triggers one redraw.
    const bool wasShown = ShouldDisplayTooltip();
    tooltipTimer += delta;
    if (!ShouldDisplayTooltip())
        return;
    if (!wasShown)
        MarkDirty();
    UpdateTooltipFromHoveredControl();
}

// Measured and wrapped once per hovered control; a control without a tooltip
// leaves the lines of the previous one.
void WindowDialog::UpdateTooltipFromHoveredControl()
{
    Point local;
    const Control* ctrl = GetControlAt(dialogWindow.LastPointerPosition(), local);
    if (!ctrl || ctrl == tooltipLastCtrl)
        return;
    const std::string text = ctrl->ToolTip();
    if (text.empty())
        return;
    SplitLongTooltip(text, tooltipLines);
    tooltipLastCtrl = ctrl;
    MarkDirty();
}

void WindowDialog::OnRender(GraphicsBase& g)
{
    Container::OnRender(g);
    // Goes to the overlay list, so the tooltip covers the dialog's own controls.
    RenderTooltip(g.OverlayCommandList());
}

void WindowDialog::RenderTooltip(CommandList& c)
{
    if (!ShouldDisplayTooltip() || tooltipLines.empty())
        return;
    const Theme& theme = GetTheme();
    // Both coordinate systems are needed: the window position for the edge test, the control
    // position for drawing.
    const Point pointerWin = dialogWindow.ScreenToWindow(dialogWindow.GetCursorPosition());
    const Point p = WindowToControl(pointerWin);
    const Font* font = GetFonts().FontMedium;
    const int lineHeight = font->LineHeight();
    int widest = 0;
    for (const std::string& line : tooltipLines)
        widest = std::max(widest, font->MeasureString(line));
    const int bw = widest + 2 * theme.MarginMedium;
    const int bh = int(tooltipLines.size()) * lineHeight + 2 * theme.MarginSmall - 1;
    // The box flips to the left of the pointer when it would pass the window's right edge: at
    // pointer x 750 with a box of 100 in an 800 window, 850 is too far, so x drops by 100.
    int x = p.x;
    if (pointerWin.x + bw > dialogWindow.Size().x)
        x -= bw;
    c.PushTranslation(float(x), float(p.y + tooltipOffsetY));
    c.FillAndDrawRoundedRectangle(0.0f, 0.0f, float(bw), float(bh), theme.CornerRadius, Theme::DarkGreyColor1,
                                  Theme::LightGreyColor1);
    for (size_t i = 0; i < tooltipLines.size(); i++)
        c.DrawText(tooltipLines[i], font, float(theme.MarginMedium), float(theme.MarginSmall + int(i) * lineHeight),
                   Theme::LightGreyColor1);
    // Undoes the translation above; the pair must stay balanced, or later drawing on this list
    // would be shifted.
    c.PopTransform();
}

} // namespace ostra
