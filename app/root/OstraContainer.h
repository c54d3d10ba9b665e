#pragma once
// The desktop layout of the main window: the toolbar across the top, a
// vertical split whose right side holds the project explorer and whose left
// side is a horizontal split of the sequencer over the open editor, and the
// piano strip along the bottom while it shows. Keys go to the top dialog
// alone while one is open, else to the visible editors, the toolbar and the
// explorer, and then to the application.
#include <memory>

#include "app/root/OstraContainerBase.h"
#include "controls/layouts/SplitContainer.h"

namespace ostra {

class OstraContainer : public OstraContainerBase {
public:
    static constexpr int kDesignWidth = 1280;
    static constexpr int kDesignHeight = 720;
    static constexpr int kToolbarHeight = 40;
    static constexpr int kExplorerWidth = 480;
    static constexpr int kExplorerMinimum = 300;
    static constexpr int kLeftMinimum = 100;
    static constexpr int kSequencerHeight = 300;
    static constexpr int kPaneMinimum = 100;
    static constexpr int kPianoHeight = 92;

    explicit OstraContainer(ControlWindow& win);
    ~OstraContainer() override;

    void LoadSettings() override;
    void SaveSettings() override;
    void UpdateLayout(bool) override;
    void OpenEditor(EditorScrollContainer* editor, bool animate) override;
    EditorScrollContainer* LowerEditor() const override;
    void GetControlsForKeyboard(KeyboardReceivers& receivers) override;
    // The window tracks the keyboard-focus editor itself in this layout.
    Control* ActiveEditor() const { return nullptr; }
    Control* CopyPasteEditor() const { return nullptr; }

    SplitContainer& SplitV() const { return *splitV; }
    SplitContainer& SplitH() const { return *splitH; }

    void OnContainerPointerMoveNotify(Control* control, PointerEventArgs& e) override;

protected:
    void OnResize(ResizeEventArgs& e) override;

private:
    int Scaled(int units) const;
    int ToolbarHeight() const;

    std::unique_ptr<SplitContainer> splitV;
    std::unique_ptr<SplitContainer> splitH;
};

} // namespace ostra
