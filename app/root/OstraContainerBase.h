#pragma once
// The root of the main window's control tree: it owns every permanent pane
// (made once, never replaced), the dialog stack with its clip layers and
// show and hide transitions, the single toast, and the closing of an open
// context menu by a press outside. The layout of the panes is the subclass's.
#include <memory>
#include <vector>

#include "app/panes/AdsrEnvelopeEditorPane.h"
#include "app/panes/AutomationEditorPane.h"
#include "app/panes/CurveEnvelopeEditorPane.h"
#include "app/panes/PianoPane.h"
#include "app/panes/PianoRollPane.h"
#include "app/panes/ProjectExplorerPane.h"
#include "app/panes/SampleEditorPane.h"
#include "app/panes/SampleMapEditorPane.h"
#include "app/panes/SequenceEnvelopeEditorPane.h"
#include "app/panes/SequencerPane.h"
#include "app/panes/WaveTableSetEditorPane.h"
#include "app/root/Toast.h"
#include "controls/menu/ContextMenuDialog.h"
#include "controls/transitions/ControlTransition.h"
#include "controls/window/TopContainer.h"
#include "render/window/WindowContent.h"

namespace ostra {

class ControlWindow;
class Dialog;
class Toolbar;

class OstraContainerBase : public TopContainer, public WindowContent {
public:
    static constexpr float kTransitionSpeed = 6.0f;
    static constexpr int kFirstDialogLayer = 1000;
    static constexpr int kDialogLayerStep = 100;
    static constexpr int kToastLayer = 2000;
    static constexpr int kPaneLayer = 100;

    explicit OstraContainerBase(ControlWindow& win);
    ~OstraContainerBase() override;

    virtual void LoadSettings() {}
    virtual void SaveSettings() {}
    // Shows the editor (or none) in the lower pane.
    virtual void OpenEditor(EditorScrollContainer* editor, bool animate) = 0;
    // The editor in the lower pane, none when it is closed.
    virtual EditorScrollContainer* LowerEditor() const { return nullptr; }

    // The panes.
    Toolbar& ToolBar() const { return *toolbar; }
    ostra::SequencerPane& Sequencer() const { return *sequencer; }
    ostra::PianoRollPane& PianoRoll() const { return *pianoRoll; }
    ostra::AutomationEditorPane& AutomationEditor() const { return *automationEditor; }
    ostra::AdsrEnvelopeEditorPane& AdsrEnvelopeEditor() const { return *adsrEnvEditor; }
    ostra::CurveEnvelopeEditorPane& CurveEnvelopeEditor() const { return *curveEnvEditor; }
    ostra::SequenceEnvelopeEditorPane& SequenceEnvelopeEditor() const { return *seqEnvEditor; }
    ostra::SampleEditorPane& SampleEditor() const { return *sampleEditor; }
    ostra::SampleMapEditorPane& SampleMapEditor() const { return *sampleMapEditor; }
    ostra::WaveTableSetEditorPane& WaveTableSetEditor() const { return *waveTableSetEditor; }
    ostra::PianoPane& Piano() const { return *piano; }
    // Sequencer, piano roll, automation, ADSR, curve, sequence envelope,
    // sample, sample-map and wave-table set editor, in this order.
    const std::vector<EditorScrollContainer*>& AllEditors() const { return editors; }
    // The project explorer and the area of the window that holds it.
    ostra::ProjectExplorerPane& ProjectExplorer() const { return *projectExplorer; }
    Container& ExplorerPane() const { return *explorerPane; }
    // Puts another explorer into the explorer's area in place of the one made.
    void SetProjectExplorer(std::unique_ptr<ostra::ProjectExplorerPane> explorer);

    bool PianoVisible() const;
    void SetPianoVisible(bool visible);
    // The explorer always stands in its own pane in this layout.
    bool ProjectExplorerVisible() const { return false; }
    void SetProjectExplorerVisible(bool) {}

    // The dialog stack.
    void InitDialog(Dialog* dialog) override;
    void PushDialog(Dialog* dialog) override;
    void PopDialog(Dialog* dialog) override;
    Dialog* TopDialog() const override { return dialogs.empty() ? nullptr : dialogs.back(); }
    bool IsOnDialogStack(const Dialog* dialog) const override;
    bool IsDialogActive() const override { return !dialogs.empty(); }
    bool CanAcceptInput() const override { return transitions.empty(); }
    const std::vector<Dialog*>& Dialogs() const { return dialogs; }
    const std::vector<std::unique_ptr<ControlTransition>>& Transitions() const { return transitions; }
    void FlushPendingTransitions(bool crossDissolves);
    void TickTransitions(float dt);

    // Context menus.
    ContextMenuDialog* ContextMenu() const;
    bool IsContextMenuActive() const override { return ContextMenu() != nullptr; }
    bool ConditionalHideContextMenu(Control* control) override;
    // Builds, shows and keeps a menu until it has left the tree.
    ContextMenuDialog* ShowContextMenu(std::vector<ContextMenuOption> options, ContextMenuFlags flags, Color color);

    // The toast.
    int ShowToast(const std::string& text, ToastFlags flags, std::function<void()> action) override;
    void HideToast(int id) override;
    // Above the piano strip while it shows, else the whole window.
    Rectangle ToastWindowRectangle() const override;
    Toast& GetToast() { return *toast; }
    int ToastCookie() const { return toastCookie; }

    // The window's side.
    void TickWithChildren(float dt) override { Container::TickWithChildren(dt); }
    void Render(GraphicsBase& g) override { Container::Render(g); }
    void Resize(int w, int h) override { Control::Resize(w, h, true, false); }

    void OnRender(GraphicsBase& g) override;
    void Tick(float dt) override;

protected:
    void OnResize(ResizeEventArgs& e) override;

    ControlWindow& rootWindow;

    std::unique_ptr<Toolbar> toolbar;
    std::unique_ptr<ostra::SequencerPane> sequencer;
    std::unique_ptr<ostra::ProjectExplorerPane> projectExplorer;
    std::unique_ptr<ostra::AdsrEnvelopeEditorPane> adsrEnvEditor;
    std::unique_ptr<ostra::CurveEnvelopeEditorPane> curveEnvEditor;
    std::unique_ptr<ostra::SequenceEnvelopeEditorPane> seqEnvEditor;
    std::unique_ptr<ostra::SampleEditorPane> sampleEditor;
    std::unique_ptr<ostra::SampleMapEditorPane> sampleMapEditor;
    std::unique_ptr<ostra::WaveTableSetEditorPane> waveTableSetEditor;
    std::unique_ptr<ostra::PianoRollPane> pianoRoll;
    std::unique_ptr<ostra::AutomationEditorPane> automationEditor;
    std::unique_ptr<ostra::PianoPane> piano;
    std::unique_ptr<Container> explorerPane;

private:
    void CreatePanes();
    void DropClosedMenus();

    std::unique_ptr<Toast> toast;
    int toastCookie = 100;
    bool forceNoTransition = false;
    std::vector<Dialog*> dialogs;
    std::vector<std::unique_ptr<ControlTransition>> transitions;
    std::vector<std::unique_ptr<ContextMenuDialog>> menus;
    std::vector<EditorScrollContainer*> editors;
};

} // namespace ostra
