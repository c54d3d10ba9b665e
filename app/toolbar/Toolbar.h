/*
 * Declares the toolbar control, which creates its buttons, places them and hands them out to the
 * rest of the program through plain accessors. The raw button pointers are views for quick access,
 * while the unique pointers at the end of the class hold the objects and free them with the
 * toolbar. Layout runs from one method, called both when the toolbar joins a window and when its
 * size changes. Help text from elsewhere in the window comes in through SetTooltipText and goes
 * straight to the tooltip line.
 */
#pragma once
// The strip across the top of the main window: one image button per global
// command, the song timecode, the oscilloscope and the tooltip line, which
// shows help for whatever the pointer hovers anywhere in the window. Narrow
// windows drop the edit buttons, then the oscilloscope.
#include <memory>
#include <string>
#include <vector>

#include "controls/Container.h"
#include "controls/TooltipLabel.h"
#include "controls/widgets/Button.h"
#include "app/toolbar/OscilloscopeControl.h"
#include "app/toolbar/Timecode.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class OstraContainerBase;

class Toolbar : public Container {
public:
    static constexpr int kButtonSize = 36;
    static constexpr int kMargin = 4;
    static constexpr int kDisplayWidth = 140;
    // The larger of the two thresholds, so a shrinking window crosses this one first and the
    // oscilloscope's later.
    static constexpr int kEditButtonsMinimumWidth = 1420;
    static constexpr int kOscilloscopeMinimumWidth = 1250;

    static inline LocalizedString NewProjectTooltip, OpenProjectTooltip, RecentFilesTooltip, SaveProjectTooltip,
        MoreOptionsTooltip, ExportTooltip, CopySelectionTooltip, CutSelectionTooltip, PasteTooltip, UndoTooltip,
        RedoTooltip, SettingsTooltip, PlayPauseTooltip, PlayFromBeginningOfSongTooltip, RewindTooltip,
        ToggleQWERTYTooltip, TogglePianoTooltip, DocumentationTooltip, SaveAsTooltip, SaveAsLabel;
    static const LocalizedTexts Texts;

    // The root container shows and hides the piano strip for its button.
    Toolbar(const ControlContext& ctx, OstraContainerBase& root);
    ~Toolbar() override;

    Button* CreateToolbarButton(const std::string& image, const std::string& identifier, const std::string& label);
    void UpdateTooltips();
    void UpdateButtonLayout();

    // Returns a reference to the member, not a copy, so it must not be kept beyond the toolbar's
    // life.
    const std::vector<Button*>& AllButtons() const { return allButtons; }
    Button* NewButton() const { return buttonNew; }
    Button* OpenButton() const { return buttonOpen; }
    Button* SaveButton() const { return buttonSave; }
    Button* UndoButton() const { return buttonUndo; }
    Button* RedoButton() const { return buttonRedo; }
    Button* HelpButton() const { return buttonHelp; }
    Button* PlayButton() const { return buttonPlay; }
    Button* PianoButton() const { return buttonPiano; }
    OscilloscopeControl& Oscilloscope() const { return *oscilloscope; }
    // The type needs its namespace here because the method of the same name hides it inside the
    // class.
    ostra::Timecode& Timecode() const { return *timecode; }
    TooltipLabel& Tooltip() const { return *tooltipLabel; }
    void SetTooltipText(const std::string& text) { tooltipLabel->SetToolTip(text); }

    void OnRender(GraphicsBase& g) override;
    void OnAddedToWindow() override { UpdateButtonLayout(); }

protected:
    // The event's arguments are ignored, so the layout has to work from the control's current
    // state.
    void OnResize(ResizeEventArgs&) override { UpdateButtonLayout(); }

private:
    void CreateButtons();
    void ShowRecentFilesMenu();
    void ShowSaveMenu();
    bool IsEditButton(const Button* button) const;

    OstraContainerBase& root;
    Button *buttonNew = nullptr, *buttonOpen = nullptr, *buttonSave = nullptr, *buttonExport = nullptr,
           *buttonCopy = nullptr, *buttonCut = nullptr, *buttonPaste = nullptr, *buttonDelete = nullptr,
           *buttonUndo = nullptr, *buttonRedo = nullptr, *buttonConfig = nullptr, *buttonPlay = nullptr,
           *buttonRewind = nullptr, *buttonQwerty = nullptr, *buttonHelp = nullptr, *buttonMore = nullptr,
           *buttonPiano = nullptr, *buttonExplorer = nullptr;
    std::vector<Button*> allButtons;
    // Declared after allButtons and so destroyed before it, which is harmless because a vector of
    // raw pointers does not touch the buttons when it goes.
    std::vector<std::unique_ptr<Button>> ownedButtons;
    std::unique_ptr<OscilloscopeControl> oscilloscope;
    std::unique_ptr<ostra::Timecode> timecode;
    std::unique_ptr<TooltipLabel> tooltipLabel;
    int buttonSize;
    float iconScaleFloat = 1.0f;
    int shortcutsSubscription = 0;
};

} // namespace ostra
