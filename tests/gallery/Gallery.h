#pragma once
// A real main window showing one scene of the control toolkit: "tree",
// "scroll", "dialogs", "menu", "toast", "input", "widgets", "gif", "forms"
// or "grid".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/root/OstraContainer.h"
#include "controls/window/StudioControlWindow.h"
#include "controls/window/ToolkitApplication.h"
#include "render/Theme.h"
#include "render/window/OstraStudioWindow.h"
#include "render/window/WindowApplication.h"
#include "support/FakeFonts.h"

namespace ostra {
class TextBox;
}

namespace ostra::gallery {

class ScriptedControl;

class Gallery : public WindowApplication, public ToolkitApplication {
public:
    static const std::vector<std::string>& SceneNames();

    Gallery();
    ~Gallery() override;

    // False when no window could be made or the scene is unknown.
    bool Open(const std::string& scene);
    void RunIterations(int count);
    void Run();

    OstraStudioWindow& Window() { return *window; }
    StudioControlWindow& Controls() { return *controlWindow; }
    OstraContainer& Root() { return *root; }
    // The scene's landmarks, in window pixels.
    Rectangle Landmark(const std::string& name) const;
    ScriptedControl* Scripted() const { return scripted; }
    // The widgets scene's text box, for the typing test.
    TextBox* ScriptedText() const { return scriptedText; }

    // The toolkit's application.
    void ShowContextMenuAsync(std::vector<ContextMenuOption> options, ContextMenuFlags flags, Color color) override;
    int DisplayNotification(const std::string& msg, ToastFlags flags, std::function<void()> click) override;
    void HideNotification(int cookie) override;
    float AverageTickRateMs() const override { return 1000.0f / 60.0f; }
    // Keys no dialog took go to the scene on their release, after the
    // character they typed, which would land in the opened dialog's field.
    void KeyUp(KeyEventArgs& e) override;
    void KeyDown(KeyEventArgs& e) override;

private:
    void BuildTree();
    void BuildScroll();
    void BuildDialogs();
    void BuildMenu();
    void BuildToast();
    void BuildInput();
    void BuildWidgets();
    void BuildGif();
    void BuildForms();
    void BuildGrid();
    void BuildParameters();
    void BuildAccordion();
    template <typename T, typename... Args>
    T* Make(Args&&... args);

    std::unique_ptr<OstraStudioWindow> window;
    testing::FakeFonts fonts;
    std::unique_ptr<Theme> theme;
    ControlContext context;
    std::unique_ptr<StudioControlWindow> controlWindow;
    std::unique_ptr<OstraContainer> root;
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<std::pair<std::string, Rectangle>> landmarks;
    ScriptedControl* scripted = nullptr;
    TextBox* scriptedText = nullptr;
    std::function<void(KeyEventArgs&)> sceneKeys;
    // Shortcuts with modifiers are read on the press: the modifier may be
    // let go before the key.
    std::function<void(KeyEventArgs&)> sceneKeyDowns;
    // What a scene keeps besides its controls (a project, a history).
    std::shared_ptr<void> sceneState;
};

// The class name the scenes log for a parameter control, or none.
const char* ParameterControlClassName(const Control& c);

// The "editor <kind> <file.osp>" scene runs the real studio; the arguments
// follow the scene's name.
int RunEditorScene(const std::vector<std::string>& arguments);

} // namespace ostra::gallery
