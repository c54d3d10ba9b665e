/*
 * Runs what lies over the panes: the dialog stack, its transitions, the context menus and one
 * reused toast. PushDialog and PopDialog change the stack at once but mostly queue a transition,
 * which Tick then advances frame by frame. Stack and control tree are therefore separate states: a
 * closing dialog is off the stack while it is still a child being drawn. Menus are owned here and
 * freed when they are in neither; other dialogs are held by plain pointers and must be kept alive
 * by their owners until they have left the tree.
 */
#include "app/root/OstraContainerBase.h"

#include "app/panes/PaneFactories.h"
#include "app/toolbar/Toolbar.h"
#include <algorithm>

#include "controls/dialogs/Dialog.h"
#include "controls/transitions/CrossDissolveTransition.h"
#include "controls/transitions/ShowTransition.h"
#include "controls/window/ControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "platform/log/Log.h"
#include "render/GraphicsBase.h"

namespace ostra {

OstraContainerBase::OstraContainerBase(ControlWindow& win) : TopContainer(win.Context()), rootWindow(win)
{
    wantsDisabledPointerMoveNotifies = true;
    // Its own tick runs the transitions and drops the faded toast every frame.
    RequestTickEnabled(true);
    CreatePanes();
    // Made after the panes, because the toast's area is computed from the piano.
    toast = std::make_unique<Toast>(win.Context());
}

// Every pane is made once, hidden, on the pane layer; the subclass places
// and shows them.
void OstraContainerBase::CreatePanes()
{
    const ControlContext& ctx = rootWindow.Context();
    // The toolbar gets this container while the other panes are still null, so its constructor
    // must not call their accessors.
    toolbar = std::make_unique<Toolbar>(ctx, *this);
    toolbar->SetClipLayer(kPaneLayer);
    sequencer = MakeSequencer(ctx);
    pianoRoll = MakePianoRoll(ctx);
    automationEditor = MakeAutomationEditor(ctx);
    projectExplorer = MakeProjectExplorer(ctx);
    adsrEnvEditor = MakeAdsrEnvelopeEditor(ctx, false);
    curveEnvEditor = MakeCurveEnvelopeEditor(ctx, false);
    seqEnvEditor = MakeSequenceEnvelopeEditor(ctx, false);
    sampleEditor = MakeSampleEditor(ctx);
    sampleMapEditor = MakeSampleMapEditor(ctx);
    waveTableSetEditor = MakeWaveTableSetEditor(ctx);
    piano = MakePiano(ctx);
    // Plain pointers are enough, since these editors are never replaced. The explorer, which can
    // be, is not in the list.
    editors = {sequencer.get(),     pianoRoll.get(),      automationEditor.get(),
               adsrEnvEditor.get(), curveEnvEditor.get(), seqEnvEditor.get(),
               sampleEditor.get(),  sampleMapEditor.get(), waveTableSetEditor.get()};
    for (EditorScrollContainer* editor : editors) {
        editor->SetClipLayer(kPaneLayer);
        editor->SetVisible(false);
    }
    projectExplorer->SetClipLayer(kPaneLayer);
    projectExplorer->SetVisible(false);
    piano->SetVisible(false);
    explorerPane = std::make_unique<Container>(ctx);
    explorerPane->SetAnchor(AnchorAll);
    explorerPane->AddControl(projectExplorer.get());
}

void OstraContainerBase::SetProjectExplorer(std::unique_ptr<ostra::ProjectExplorerPane> explorer)
{
    if (!explorer)
        return;
    const bool shown = projectExplorer->Visible();
    // The old explorer leaves its parent before the assignment below frees it, else the pane would
    // keep a dangling child.
    explorerPane->RemoveControl(projectExplorer.get());
    projectExplorer = std::move(explorer);
    projectExplorer->SetClipLayer(kPaneLayer);
    projectExplorer->Move(0, 0, explorerPane->Width(), explorerPane->Height());
    projectExplorer->SetAnchor(AnchorAll);
    projectExplorer->SetVisible(shown);
    explorerPane->AddControl(projectExplorer.get());
}

bool OstraContainerBase::PianoVisible() const { return piano->Visible(); }

// Visibility is set first because the layout reads it, and the toast comes last because its area
// depends on the piano's new top.
void OstraContainerBase::SetPianoVisible(bool visible)
{
    piano->SetVisible(visible);
    UpdateLayout(false);
    toast->Reposition();
}

Rectangle OstraContainerBase::ToastWindowRectangle() const
{
    const Rectangle whole = WindowRectangle();
    if (!piano->Visible())
        return whole;
    // The piano's top serves as the height: a strip at 628 in a window 720 high leaves the toast
    // the upper 628.
    return Rectangle(whole.x, whole.y, whole.width, piano->Top());
}

OstraContainerBase::~OstraContainerBase()
{
    // Transitions refer to dialogs and to this container, so they go first. Clearing the dialog
    // list frees no dialog.
    transitions.clear();
    dialogs.clear();
    // Menus and the toast leave the tree before they go.
    menus.clear();
    toast.reset();
}

void OstraContainerBase::InitDialog(Dialog* dialog) { AddControl(dialog); }

bool OstraContainerBase::IsOnDialogStack(const Dialog* dialog) const
{
    return std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}

// A new layer lies above the top one, so a dialog opened after one closed
// from under another never shares a layer with a dialog still shown.
void OstraContainerBase::PushDialog(Dialog* dialog)
{
    // Two dialogs get layers 1000 and 1100. If the lower one closes, the next gets 1200, where
    // counting the stack would give 1100 again.
    const int layer = dialogs.empty() ? kFirstDialogLayer : dialogs.back()->ClipLayer() + kDialogLayerStep;
    dialog->SetClipLayer(layer);
    AddControl(dialog);
    dialogs.push_back(dialog);
    Log::LogMessage(LogSeverity::Info, "Dialog shown: " + std::string(typeid(*dialog).name()) + " at layer " +
                                           std::to_string(layer));
    if (dialog->HasFlag(DialogNoTransition)) {
        dialog->SetVisible(true);
    } else {
        // Stays hidden while its transition waits its turn behind earlier ones.
        dialog->SetVisible(false);
        transitions.push_back(std::make_unique<ShowTransition>(*this, dialog,
                                                               DialogFlagsToShowTransitionFlags(dialog->Flags()),
                                                               kTransitionSpeed));
    }
    if (ToolkitApplication* app = rootWindow.App())
        app->SetToolbarTooltip({});
}

// Removes exactly the given dialog, wherever it stands on the stack.
void OstraContainerBase::PopDialog(Dialog* dialog)
{
    auto it = std::find(dialogs.begin(), dialogs.end(), dialog);
    if (it == dialogs.end())
        return;
    // Leaves the stack before any transition runs, so TopDialog and the keys pass to the dialog
    // below at once.
    dialogs.erase(it);
    if (dialog->HasFlag(DialogNoTransition) || forceNoTransition) {
        RemoveControl(dialog);
        dialog->SetVisible(false);
        return;
    }
    // The transition works on the dialog until it has removed it from the tree, so the owner must
    // not free the dialog earlier.
    transitions.push_back(std::make_unique<ShowTransition>(
        *this, dialog,
        DialogFlagsToShowTransitionFlags(dialog->Flags()) | ShowTransitionReverse | ShowTransitionRemoveWhenDone,
        kTransitionSpeed));
}

// Show transitions run one after another; cross-dissolves run together.
void OstraContainerBase::TickTransitions(float dt)
{
    // Marked before the loop can empty the list, so the frame that ends the last transition is
    // drawn too.
    if (!transitions.empty())
        MarkDirty();
    bool showRunning = false;
    // With show A, dissolve B and show C queued, A and B advance and C waits. If A ends in this
    // call, C starts in the same call, because showRunning is set only by a show that goes on.
    for (size_t i = 0; i < transitions.size();) {
        ControlTransition& t = *transitions[i];
        const bool show = !t.IsCrossDissolve();
        if (show && showRunning) {
            i++;
            continue;
        }
        if (!t.Started())
            t.Start();
        if (t.Tick(dt)) {
            // The next entry moves into this index, so i stays as it is.
            transitions.erase(transitions.begin() + std::ptrdiff_t(i));
            continue;
        }
        showRunning |= show;
        i++;
    }
}

void OstraContainerBase::FlushPendingTransitions(bool crossDissolves)
{
    for (size_t i = 0; i < transitions.size();) {
        ControlTransition& t = *transitions[i];
        if (t.IsCrossDissolve() != crossDissolves) {
            i++;
            continue;
        }
        // A transition still waiting is started first so that its end state is applied, then given
        // one very long step. It is dropped whatever Tick returns.
        if (!t.Started())
            t.Start();
        t.Tick(1000.0f);
        transitions.erase(transitions.begin() + std::ptrdiff_t(i));
    }
}

// Only the top of the stack counts: a menu with another dialog above it gives null, as does an
// empty stack.
ContextMenuDialog* OstraContainerBase::ContextMenu() const { return dynamic_cast<ContextMenuDialog*>(TopDialog()); }

// Returns true when the press that closed the menu is to be ignored by what lies under it. A press
// inside the menu changes nothing.
bool OstraContainerBase::ConditionalHideContextMenu(Control* control)
{
    ContextMenuDialog* menu = ContextMenu();
    if (!menu || !control || control == menu || control->ParentDialog() == menu)
        return false;
    menu->Close(DialogResult::Cancel);
    // The menu can still be read after Close, because DropClosedMenus frees it later, from Tick.
    return menu->IgnoreFirstClickOutside();
}

ContextMenuDialog* OstraContainerBase::ShowContextMenu(std::vector<ContextMenuOption> options, ContextMenuFlags flags,
                                                       Color color)
{
    // Callers get null when there is nothing to show.
    if (options.empty())
        return nullptr;
    rootWindow.ReleasePointer(nullptr);
    auto menu = std::make_unique<ContextMenuDialog>(rootWindow, std::move(options), flags, color);
    ContextMenuDialog* raw = menu.get();
    // Stored before it is shown; moving the pointer leaves the menu in place, so raw stays valid.
    menus.push_back(std::move(menu));
    raw->ShowDialogAsync();
    return raw;
}

void OstraContainerBase::DropClosedMenus()
{
    std::erase_if(menus, [this](const std::unique_ptr<ContextMenuDialog>& m) {
        // A menu that is fading out has left the stack but still has a parent, so both tests are
        // needed.
        return !m->HasParent() && !IsOnDialogStack(m.get());
    });
}

// Returns the id to pass to HideToast, or -1 when a visible high-priority toast refuses a lower
// one. Repeating the same text with ToastKeepExisting restarts the duration, keeps the old id and
// drops the new action.
int OstraContainerBase::ShowToast(const std::string& text, ToastFlags flags, std::function<void()> action)
{
    // Tick takes a hidden toast out of the tree, so each showing puts it back.
    AddControl(toast.get());
    if (toast->Visible()) {
        if ((flags & ToastKeepExisting) && text == toast->Text()) {
            toast->ResetDuration();
            return toastCookie;
        }
        if ((toast->Flags() & ToastHighPriority) && !(flags & ToastHighPriority))
            return -1;
    }
    toast->Initialize(text, flags, std::move(action));
    Log::LogMessage(LogSeverity::Info, "Toast shown: " + text);
    return ++toastCookie;
}

void OstraContainerBase::HideToast(int id)
{
    // If toast 101 was replaced by 102, hiding 101 does nothing, so an earlier caller cannot
    // remove a later message.
    if (id == toastCookie)
        toast->Hide();
}

void OstraContainerBase::OnRender(GraphicsBase& g)
{
    Container::OnRender(g);
    // Drawn after the children so that a dissolve covers them.
    for (const auto& t : transitions)
        if (t->IsCrossDissolve() && t->Started())
            t->Render(g);
}

void OstraContainerBase::Tick(float dt)
{
    Control::Tick(dt);
    // Runs before DropClosedMenus, so a menu whose hide transition ends now can be freed in the
    // same frame.
    TickTransitions(dt);
    if (!toast->Visible())
        RemoveControl(toast.get());
    DropClosedMenus();
}

// A resize completes every animation, cancels the dialogs that close on a
// resize and re-centres the first one that does not.
void OstraContainerBase::OnResize(ResizeEventArgs& e)
{
    Container::OnResize(e);
    FlushPendingTransitions(true);
    FlushPendingTransitions(false);
    // Closing a dialog below changes the child list, so the loop walks a copy, last child first.
    const std::vector<Control*> children = controls;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* dialog = dynamic_cast<Dialog*>(*it);
        if (!dialog || !IsOnDialogStack(dialog))
            continue;
        if (dialog->HasFlag(DialogCloseOnResize)) {
            // Makes PopDialog remove the dialog immediately; otherwise it would queue a new
            // transition just after all were flushed.
            forceNoTransition = true;
            dialog->Close(DialogResult::Cancel);
            forceNoTransition = false;
        } else {
            dialog->CenterToWindow();
            // Dialogs further down are neither cancelled nor centred by this loop.
            break;
        }
    }
    toast->Reposition();
}

} // namespace ostra
