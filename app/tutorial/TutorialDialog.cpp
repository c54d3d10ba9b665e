/*
 * Builds the tour's controls once and then reuses them for each page. The constructor runs
 * InitControls, which sizes the dialog around the image and ends by showing page 0. From then on
 * the two buttons and Escape all lead to SetPage, the one place that changes pageIndex, so text,
 * button labels and animation stay in step with it.
 */
#include "app/tutorial/TutorialDialog.h"

#include <algorithm>
#include <cmath>

#include "controls/images/GifImageBox.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/CheckBox.h"
#include "controls/widgets/Label.h"
#include "controls/window/ControlWindow.h"
#include "platform/Resources.h"
#include "render/DpiScaling.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

const LocalizedTexts TutorialDialog::Texts("TutorialDialog",
                                           {
                                               LocalizedArray("TutorialMessages", TutorialMessages.data(),
                                                              TutorialMessages.size()),
                                               {"DoNotShowAgainLabel", &DoNotShowAgainLabel},
                                               {"WelcomeTitle", &WelcomeTitle},
                                               {"PrevLabel", &PrevLabel},
                                               {"NextLabel", &NextLabel},
                                               {"CloseLabel", &CloseLabel},
                                           });

// Pages count from 0, so the names run from Tutorial0.gif to Tutorial9.gif.
std::string TutorialDialog::PageResourceName(int page)
{
    return "OstraStudio.Resources.Tutorials.Tutorial" + std::to_string(page) + ".gif";
}

TutorialDialog::TutorialDialog(ControlWindow& win) : WindowDialog(win, WelcomeTitle, DialogDefaultLargeDialog)
{
    InitControls();
    RequestTickEnabled(true);
}

void TutorialDialog::InitControls()
{
    WindowDialog::InitControls();
    const float d = Dpi().Window();
    // Rounds to whole pixels and never gives less than 1. At a scale of 1.25, 18 units make 22.5
    // and become 23 pixels.
    const auto scaled = [d](float units) { return std::max(1, int(std::lround(units * d))); };

    label = AddOwnedControl(std::make_unique<ostra::Label>(Context(), "", true));
    label->SetFont(GetFonts().FontMedium);
    label->SetColor(Theme::LightGreyColor1);
    label->SetUsesColorTags(true);
    label->Move(margin, margin + titleBarSizeY, std::max(1, scaled(960)), scaled(36));
    label->SetAnchor(AnchorTopAndSides);

    image = AddOwnedControl(std::make_unique<GifImageBox>(Context()));
    image->Move(margin, scaled(36) + 2 * margin + titleBarSizeY, scaled(960), scaled(540));
    // The box grows with the scale, to 1440 by 810 at 1.5, so the animation is stretched only
    // above 1.0.
    image->SetStretchImageToFill(d > 1.0f);

    checkBoxDontShow = AddOwnedControl(std::make_unique<CheckBox>(Context(), false, DoNotShowAgainLabel));
    const int boxHeight = scaled(18);
    // Placed against the buttons once the dialog has its size (below).
    checkBoxDontShow->Resize(scaled(300), boxHeight);
    checkBoxDontShow->SetAnchor(AnchorBottomLeft);

    // The dialog's own size follows from the image; the buttons sit under it.
    Resize(image->Left() + image->Width() + margin,
           image->Top() + image->Height() + 2 * margin + (buttonAccept ? buttonAccept->Height() : 0));
    // The label was created with a provisional width. It can follow the dialog's width only after
    // the Resize above.
    label->Resize(std::max(1, Width() - 2 * margin), label->Height());
    // Must come before the check box is placed, since that reads the accept button's position.
    UpdateButtonPositions();
    if (buttonAccept) {
        // Centres the box on the button's height: a button of 36 and a box of 18 put it 9 pixels
        // below the button's top.
        const int top = buttonAccept->Top() + (buttonAccept->Height() - boxHeight) / 2;
        checkBoxDontShow->Move(image->Left(), top, std::max(1, buttonAccept->Left() - image->Left()), boxHeight);
    }
    SetPage(0);
}

void TutorialDialog::SetPage(int idx)
{
    // The clamp lets callers step past either end. PrevPage on page 0 asks for -1 and stays on 0,
    // and the message index below is always in range.
    pageIndex = std::clamp(idx, 0, kPageCount - 1);
    label->SetMinimumNumberOfLines(2);
    label->SetText(TutorialMessages[size_t(pageIndex)]);
    if (buttonAccept) {
        buttonAccept->SetText(PrevLabel);
        buttonAccept->SetVisible(pageIndex != 0);
    }
    if (buttonCancel)
        buttonCancel->SetText(pageIndex == kPageCount - 1 ? CloseLabel.Value() : NextLabel.Value());
    // The animations are recorded from the finished program; a page without
    // one shows an empty image.
    const std::string resource = PageResourceName(pageIndex);
    if (Resources::Exists(resource))
        image->LoadGifFromResource(resource);
    else
        image->UnloadGif(false);
}

void TutorialDialog::NextPage()
{
    if (pageIndex < kPageCount - 1)
        SetPage(pageIndex + 1);
    else
        Close(checkBoxDontShow->Checked() ? DialogResult::OK : DialogResult::Cancel);
}

void TutorialDialog::ButtonAccept_Click(Control*) { PrevPage(); }

void TutorialDialog::ButtonCancel_Click(Control*) { NextPage(); }

// Only Escape acts, and only when nothing took it before.
void TutorialDialog::OnKeyDown(KeyEventArgs& e)
{
    // Subscribers get the key first, and a handled mark they set on the event stops the Escape
    // test below. The base class's handler is not called.
    if (!DialogKeyDown.Empty())
        DialogKeyDown.Raise(this, e);
    if (e.Key() == Keys::Escape && !e.Handled()) {
        // Marked before moving on, because on the last page NextPage closes the dialog.
        e.MarkHandled();
        NextPage();
    }
}

} // namespace ostra
