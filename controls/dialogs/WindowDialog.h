/*
 * Declares the frame on which the property dialogs build. Controls are held as plain pointers into
 * the dialog's owned children, and they stay null until InitControls or AddCustomButton creates
 * them. Subclasses change behaviour by overriding InitControls, the click handlers or Close, and
 * normally call the base version as well.
 */
#pragma once
// A framed dialog: a title bar, a content area that subclasses fill, a
// bottom row of Accept and Cancel buttons (from the flags) plus an optional
// custom button, and tooltips for the controls under the pointer.
#include <string>
#include <vector>

#include "controls/dialogs/Dialog.h"
#include "platform/localization/LocalizedString.h"

namespace ostra {

class Button;
class Label;
class PanelContainer;

class WindowDialog : public Dialog {
public:
    // Compared with the sum of Tick's delta values since the last pointer activity.
    static constexpr float ToolTipDelay = 0.2f;
    // Read when InitControls creates the buttons; a later change does not reach the buttons of an
    // existing dialog.
    static inline LocalizedString AcceptLabel{"OK"};
    static inline LocalizedString CancelLabel{"Cancel"};

    WindowDialog(ControlWindow& win, const std::string& title, DialogFlags flags);
    ~WindowDialog() override;

    Event<WindowDialog*, KeyEventArgs&> DialogKeyDown;

    void SetInitialSize(int width);
    // Needs the width to be set first. A call from a constructor runs that class's version, not a
    // further subclass's override.
    virtual void InitControls();
    void AddCustomButton(const std::string& text);
    void UpdateButtonPositions();

    std::string Title() const;
    void SetTitle(const std::string& value);
    bool AcceptButtonEnabled() const;
    void SetAcceptButtonEnabled(bool value);
    std::string AcceptButtonText() const;
    void SetAcceptButtonText(const std::string& value);
    std::string CancelButtonText() const;
    void SetCancelButtonText(const std::string& value);
    bool CanAccept() const override { return AcceptButtonEnabled(); }

    void ShowDialogInternal() override;
    void Close(DialogResult res) override;
    void OnShowDialog() override;
    void Tick(float delta) override;
    void OnRender(GraphicsBase& g) override;

    bool ShouldDisplayTooltip() const;
    const std::vector<std::string>& TooltipLines() const { return tooltipLines; }
    int Margin() const { return margin; }
    int TitleBarHeight() const { return titleBarSizeY; }
    int BottomButtonsHeight() const { return bottomButtonsSize; }
    Button* AcceptButton() const { return buttonAccept; }
    Button* CancelButton() const { return buttonCancel; }
    Button* CustomButton() const { return buttonCustom; }
    PanelContainer* HeaderContainer() const { return headerContainer; }

protected:
    virtual void ButtonAccept_Click(Control* sender);
    virtual void ButtonCancel_Click(Control* sender);
    // Does nothing by default, so a custom button needs an override to have an effect.
    virtual void ButtonCustom_Click(Control* sender);

    void OnKeyDown(KeyEventArgs& e) override;
    void OnPointerDown(PointerEventArgs& e) override;
    void OnContainerPointerDownNotify(Control* sender, PointerEventArgs& e, bool before) override;
    void OnContainerPointerMoveNotify(Control* sender, PointerEventArgs& e) override;

    PanelContainer* headerContainer = nullptr;
    Button* buttonCancel = nullptr;
    Button* buttonAccept = nullptr;
    Button* buttonCustom = nullptr;
    Label* titleLabel = nullptr;
    std::string dialogTitle;
    int margin;
    // Height reserved below the content; PropertyDialog adds it to the end of its page.
    int bottomButtonsSize = 0;
    int titleBarSizeY;

private:
    Button* MakeBottomButton(const std::string& text);
    void PlaceButton(Button* button, int x, int y);
    void ResetToolTip();
    void UpdateTooltipFromHoveredControl();
    void RenderTooltip(CommandList& c);

    float tooltipTimer = 0.0f;
    // Runs from 0 to 1 after showing, and keeps the dialog redrawing until it gets there.
    float tooltipShowTime = 0.0f;
    int tooltipOffsetY;
    // Only compared, not dereferenced, to notice when the pointer is over a different control.
    const Control* tooltipLastCtrl = nullptr;
    std::vector<std::string> tooltipLines;
};

} // namespace ostra
