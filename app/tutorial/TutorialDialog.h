#pragma once
// The welcome tour: ten pages, each a text over an animation. The accept
// button goes back, the cancel button and Escape go forward, and leaving the
// last page closes the dialog, with OK only when "do not show again" is
// ticked. Enter does nothing here.
#include <array>

#include "controls/dialogs/WindowDialog.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class CheckBox;
class GifImageBox;
class Label;

class TutorialDialog : public WindowDialog {
public:
    static constexpr int kPageCount = 10;

    static inline std::array<LocalizedString, kPageCount> TutorialMessages;
    static inline LocalizedString DoNotShowAgainLabel, WelcomeTitle, PrevLabel, NextLabel, CloseLabel;
    static const LocalizedTexts Texts;

    // The resource of a page's animation; pages without one show no image.
    static std::string PageResourceName(int page);

    explicit TutorialDialog(ControlWindow& win);

    int PageIndex() const { return pageIndex; }
    void SetPage(int idx);
    void PrevPage() { SetPage(pageIndex - 1); }
    void NextPage();
    void InitControls() override;

    ostra::Label& MessageLabel() const { return *label; }
    GifImageBox& Image() const { return *image; }
    CheckBox& DontShowCheckBox() const { return *checkBoxDontShow; }

protected:
    void ButtonAccept_Click(Control* sender) override;
    void ButtonCancel_Click(Control* sender) override;
    void OnKeyDown(KeyEventArgs& e) override;

private:
    int pageIndex = 0;
    GifImageBox* image = nullptr;
    ostra::Label* label = nullptr;
    CheckBox* checkBoxDontShow = nullptr;
};

} // namespace ostra
