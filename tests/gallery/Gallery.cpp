/*
 * Hosts one named test scene in a studio window and passes keys, menus and toasts between the two.
 * Open() creates the window, context, control window and root in that order, then runs the one
 * builder that matches the name. Builders hand ownership of their controls to the gallery's list
 * and give the containers plain pointers. They also record named rectangles for Landmark(), and a
 * scene may set handlers that KeyUp() and KeyDown() call. The run methods use the window
 * unchecked, so Open() has to succeed first.
 */
#include "Gallery.h"

#include <chrono>
#include <thread>

#include "ScriptedControl.h"
#include "controls/Panel.h"
#include "controls/PanelContainer.h"
#include "controls/ScrollContainer.h"
#include "controls/dialogs/Dialog.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"

namespace ostra::gallery {

namespace {

// A dialog that fills its rounded region, so its layer, shadow and blur show.
class FilledDialog : public Dialog {
public:
    FilledDialog(ControlWindow& w, DialogFlags f, Color fill) : Dialog(w, f), fill(fill) {}
    void OnRender(GraphicsBase& g) override
    {
        // The fill goes in before the base class draws, so that whatever Dialog renders on this
        // layer lands on top of it.
        g.GetCommandList(GraphicsLayer::Default).FillClipRegion(fill);
        Dialog::OnRender(g);
    }
    Color fill;
};

} // namespace

// A new scene needs a name here and a branch in Open(), which returns false for names it does not
// know.
const std::vector<std::string>& Gallery::SceneNames()
{
    static const std::vector<std::string> names{"tree", "scroll", "dialogs", "menu", "toast", "input", "widgets", "gif", "forms", "grid", "parameters", "accordion"};
    return names;
}

Gallery::Gallery() = default;

// Tears down in reverse order of dependence. The window lets go of the root first, then the
// controls go while the root and control window they were built on still exist, and the control
// window goes last. The window is null if Open() was never called or could not create one.
Gallery::~Gallery()
{
    if (window)
        window->SetContent(nullptr);
    controls.clear();
    root.reset();
    controlWindow.reset();
}

// Creates a control owned by the gallery and returns a plain pointer that stays valid until the
// destructor clears the list.
template <typename T, typename... Args>
T* Gallery::Make(Args&&... args)
{
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = control.get();
    controls.push_back(std::move(control));
    return raw;
}

// Returns false when the window cannot be created or the scene is unknown. In the second case the
// window and root are already set up, only without a scene.
bool Gallery::Open(const std::string& scene)
{
    window = OstraStudioWindow::CreateWindow(this);
    if (!window)
        return false;
    context = window->ControlContext();
    // The theme depends on the DPI in the window's context, so it can be made only once that
    // context has been fetched.
    theme = std::make_unique<Theme>(*context.Dpi);
    context.Theme = theme.get();
    // The window's own fonts once it has them; fixed-width ones until then.
    if (!context.Fonts)
        context.Fonts = &fonts.fonts;
    // The context needs its theme and fonts by now, because it is passed on here and to the
    // controls made later.
    controlWindow = std::make_unique<StudioControlWindow>(*window, context);
    controlWindow->SetApp(this);
    root = std::make_unique<OstraContainer>(*controlWindow);
    controlWindow->SetRoot(root.get());
    window->SetContent(root.get());
    // The gallery shows toolkit scenes, not the studio: the main window's
    // panes stay hidden so they neither cover a scene nor take its input.
    for (Control* pane : root->Controls())
        pane->SetVisible(false);
    // Scenes are built after the loop above; controls added to the root any earlier would be
    // hidden along with the panes.
    if (scene == "tree")
        BuildTree();
    else if (scene == "scroll")
        BuildScroll();
    else if (scene == "dialogs")
        BuildDialogs();
    else if (scene == "menu")
        BuildMenu();
    else if (scene == "toast")
        BuildToast();
    else if (scene == "input")
        BuildInput();
    else if (scene == "widgets")
        BuildWidgets();
    else if (scene == "gif")
        BuildGif();
    else if (scene == "forms")
        BuildForms();
    else if (scene == "grid")
        BuildGrid();
    else if (scene == "parameters")
        BuildParameters();
    else if (scene == "accordion")
        BuildAccordion();
    else
        return false;
    controlWindow->MarkDirty();
    return true;
}

// Stops early once the window is quitting; a count of zero or less does nothing.
void Gallery::RunIterations(int count)
{
    for (int i = 0; i < count && !window->IsQuitting(); i++)
        window->RunIteration();
}

void Gallery::Run() { window->Run(); }

// The first entry with the name wins. An unknown name gives a default Rectangle, not an error.
Rectangle Gallery::Landmark(const std::string& name) const
{
    for (const auto& [n, r] : landmarks)
        if (n == name)
            return r;
    return Rectangle();
}

void Gallery::ShowContextMenuAsync(std::vector<ContextMenuOption> options, ContextMenuFlags flags, Color color)
{
    root->ShowContextMenu(std::move(options), flags, color);
}

int Gallery::DisplayNotification(const std::string& msg, ToastFlags flags, std::function<void()> click)
{
    // Length is counted in bytes: 60 leaves the flags alone, 61 adds the long duration. The number
    // returned is the cookie HideNotification() takes.
    return root->ShowToast(msg, msg.size() > 60 ? flags | ToastLongDuration : flags, std::move(click));
}

void Gallery::HideNotification(int cookie) { root->HideToast(cookie); }

void Gallery::KeyUp(KeyEventArgs& e)
{
    // Scenes without keys leave this empty, and calling an empty std::function would throw.
    if (sceneKeys)
        sceneKeys(e);
}

void Gallery::KeyDown(KeyEventArgs& e)
{
    if (sceneKeyDowns)
        sceneKeyDowns(e);
}

void Gallery::BuildTree()
{
    auto* outer = Make<PanelContainer>(context, Theme::DarkGreyColor4, true);
    outer->Move(40, 40, 520, 400);
    root->AddControl(outer);
    auto* inner = Make<PanelContainer>(context, Theme::MediumGreyColor1, true);
    inner->Move(20, 20, 240, 160);
    outer->AddControl(inner);
    for (int i = 0; i < 3; i++) {
        auto* leaf = Make<Panel>(context, i == 1 ? Theme::YellowColor : Theme::LightGreyColor1);
        leaf->Move(10 + i * 75, 40, 65, 80);
        inner->AddControl(leaf);
    }
    auto* anchored = Make<Panel>(context, Theme::DarkRedColor);
    anchored->Move(400, 300, 100, 80);
    outer->AddControl(anchored);
    // The anchor is set once the panel has its place and parent. It ends at 500, 380 inside the
    // 520 x 400 container, so 20 is left at the right and bottom.
    anchored->SetAnchor(AnchorBottomRight);
    // Adds up the offsets of outer, inner and the middle leaf (i = 1), as each position is
    // relative to its parent: x is 145 and y is 100. Moving any of the three means changing this
    // sum.
    landmarks.push_back({"yellow", Rectangle(40 + 20 + 10 + 75, 40 + 20 + 40, 65, 80)});
}

void Gallery::BuildScroll()
{
    auto* scroll = Make<ScrollContainer>(context);
    scroll->SetColor(Theme::DarkGreyColor4);
    scroll->Move(40, 40, 420, 320);
    root->AddControl(scroll);
    for (int row = 0; row < 12; row++)
        for (int col = 0; col < 6; col++) {
            auto* cell = Make<Panel>(context, (row + col) % 2 ? Theme::MediumGreyColor2 : Theme::LightGreyColor1);
            // Cells are 110 x 80 on a 130 x 100 pitch, so 20 is left between neighbours both ways.
            cell->Move(col * 130 + 10, row * 100 + 10, 110, 80);
            scroll->AddControl(cell);
        }
    // The last column ends at 5 * 130 + 10 + 110 = 770, so 790 leaves 20 after it. The rows work
    // out the same way: 1190 against 1210.
    scroll->SetVirtualSizeX(6 * 130 + 10);
    scroll->SetVirtualSizeY(12 * 100 + 10);
    // The offsets follow the virtual size because that sets how far there is to scroll. The
    // content exceeds the 420 x 320 view by 370 and 890, so 100 and 300 are both within reach.
    scroll->SetScrollX(100);
    scroll->SetScrollY(300);
    landmarks.push_back({"scroll", scroll->WindowRectangle()});
}

void Gallery::BuildDialogs()
{
    auto* backdrop = Make<Panel>(context, Theme::LightGreyColor1);
    backdrop->Move(0, 0, 1280, 720);
    // Shadow and blur act on the clip regions of lower layers, as the
    // panes' regions are in the program.
    backdrop->SetClipRegionEnabled(true);
    root->AddControl(backdrop);
    auto* first = Make<FilledDialog>(*controlWindow, DialogDefaultLargeDialog, Theme::DarkGreyColor3);
    first->Resize(560, 360);
    first->ShowDialogAsync();
    auto* second = Make<FilledDialog>(*controlWindow, DialogDefaultSmallDialog, Theme::MediumGreyColor1);
    second->Resize(300, 160);
    second->ShowDialogAsync();
    // Both transitions finish before anything is looked at.
    for (int i = 0; i < 20; i++)
        root->TickWithChildren(1.0f / 30.0f);
    // The 20 ticks of 1/30 s advance the root by about 0.67 s, and the rectangles are read only
    // after that.
    landmarks.push_back({"first", first->WindowRectangle()});
    landmarks.push_back({"second", second->WindowRectangle()});
}

void Gallery::BuildMenu()
{
    std::vector<ContextMenuOption> options;
    options.emplace_back("", "Cut", [] {});
    options.emplace_back("", "Copy", [] {});
    options.emplace_back("", "Paste", [] {}, SeparatorAfter);
    // Check marks come from a callback returning the state, not from a stored value; the four
    // options from here on cover one state each.
    options.emplace_back("Snap to grid", "", [] {}, [] { return ContextMenuCheckState::Checked; });
    options.emplace_back("Show waveform", "", [] {}, [] { return ContextMenuCheckState::Unchecked; });
    options.emplace_back("Bars", "", [] {}, [] { return ContextMenuCheckState::Radio; }, SeparatorBefore);
    options.emplace_back("Beats", "", [] {}, [] { return ContextMenuCheckState::None; });
    // Opened near the right edge, as a right click there would.
    controlWindow->lastCursorPos = controlWindow->contextMenuPos = Point(1220, 100);
    ShowContextMenuAsync(std::move(options), ContextMenuNone, Color());
    // Without an open menu neither landmark is recorded, and Landmark() then returns a default
    // Rectangle for both names.
    if (ContextMenuDialog* menu = root->ContextMenu()) {
        menu->SetHoveredItemIndex(0);
        landmarks.push_back({"menu", menu->WindowRectangle()});
        landmarks.push_back({"pointer", Rectangle(1220, 100, 1, 1)});
    }
}

void Gallery::BuildToast()
{
    // The message has 39 characters, so DisplayNotification() passes the sticky flag on unchanged.
    // The empty braces mean no click action.
    DisplayNotification("Project saved.\nAll changes are on disk.", ToastSticky, {});
    for (int i = 0; i < 20; i++)
        root->TickWithChildren(1.0f / 30.0f);
    landmarks.push_back({"toast", root->GetToast().WindowRectangle()});
}

void Gallery::BuildInput()
{
    // The member is only a shortcut to the control; the gallery's list owns it.
    scripted = Make<ScriptedControl>(context, Theme::MediumGreyColor2);
    scripted->Move(200, 150, 400, 300);
    root->AddControl(scripted);
    landmarks.push_back({"scripted", scripted->WindowRectangle()});
}

} // namespace ostra::gallery
