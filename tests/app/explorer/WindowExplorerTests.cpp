// The explorer in the program's real window under an X server: input sent
// with xdotool browses into an instrument, adds a generator through the
// picker, drags it above the first, deletes it from its menu and takes the
// deletion back with the undo key.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/OstraStudio.h"
#include "app/StudioWindow.h"
#include "app/explorer/ProjectExplorer.h"
#include "app/panes/PaneFactories.h"
#include "app/picker/GeneratorEffectDialog.h"
#include "app/root/OstraContainer.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/widgets/LargeButton.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "ostracore/binding/OstraCore.h"
#include "platform/audio/AudioOutputBackend.h"
#include "platform/settings/Settings.h"
#include "support/GeneratorKindsEnvironment.h"
#include "support/WindowTestSupport.h"

namespace ostra::testing {
namespace {

namespace fs = std::filesystem;

// Sends input through xdotool processes, but reads the model and the controls directly by pointer.
// The test's own thread runs the window loop, so input that was sent has no effect until Settle
// runs some iterations.
class WindowExplorer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        ASSERT_TRUE(StartGlfwWaitingForTheDisplay());
        // As at start-up: the editors' settings sections and the shortcuts.
        static const bool core = [] {
            // As the initialiser of a static, this block runs once per process, however many tests
            // use the fixture.
            OstraCore::Initialize();
            Settings::InitEditorSettings();
            Settings::InitShortcuts();
            return true;
        }();
        (void)core;
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // then holds the name of the new directory.
        std::string pattern = (fs::temp_directory_path() / "ostra-explorer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        data = pattern;
        // Set before the application object is created, so lookups of the data directory from here
        // on find the temporary one.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        Settings::ShowTutorial = false;
        Settings::CheckUpdates = false;
        AudioOutputBackend::SetUseNullDevice(true);
        // Must be in place before Initialize builds the panes. Explorer() relies on this type for
        // its static_cast.
        Panes().projectExplorer = [](const ControlContext& ctx) { return std::make_unique<ProjectExplorer>(ctx); };
        app = std::make_unique<OstraStudio>();
        // An empty writer keeps the run from storing settings.
        app->SetSettingsWriter([] {});
        window = StudioWindow::Create(app.get(), app.get());
        ASSERT_NE(window, nullptr);
        app->Initialize(window->Controls(), *window, "");
        Settle();
        // With --sync the search waits until a matching window is visible, and head keeps a single
        // id if several match.
        FILE* search = popen("xdotool search --sync --onlyvisible --name '^OstraStudio' | head -1", "r");
        ASSERT_NE(search, nullptr);
        char id[64] = {};
        ASSERT_NE(fgets(id, sizeof id, search), nullptr);
        pclose(search);
        windowId = std::strtoul(id, nullptr, 10);
    }
    void TearDown() override
    {
        // GoogleTest runs this even after a skip or a failed assertion in SetUp, when the pointers
        // may be null and the path empty. The application and the window go before glfwTerminate,
        // since GLFW must not be used after it.
        app.reset();
        window.reset();
        // The factory table outlives the fixture, so the entry is cleared for whatever runs next
        // in the process.
        Panes().projectExplorer = nullptr;
        glfwTerminate();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    // Ten turns make 30 window iterations over at least 100 ms. The sleep gives the X server time
    // to deliver events that another process sent.
    void Settle(int turns = 10)
    {
        for (int i = 0; i < turns; i++) {
            window->RunIterations(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void XDoTool(const std::string& args)
    {
        const std::string command = "xdotool " + args;
        // A failed assertion leaves only this helper, without settling; the calling test goes on.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Settle();
    }
    // Window coordinates of a point of the control.
    std::string At(const Control& c, Point offset) const
    {
        // The result is a mousemove command, not bare coordinates. Callers append a click or a
        // button press, which xdotool carries out after the move.
        const Point p = c.WindowPosition() + offset;
        return "mousemove --window " + std::to_string(windowId) + " " + std::to_string(p.x) + " " +
               std::to_string(p.y);
    }
    ProjectExplorer& Explorer() { return static_cast<ProjectExplorer&>(window->Root().ProjectExplorer()); }
    std::vector<AccordionButton*> Rows()
    {
        std::vector<AccordionButton*> rows;
        Explorer().MainLayout().GetAllControlsOfType(rows, true);
        return rows;
    }
    // Rows carry the address of their model object as user data. The result is null when the
    // object has no row in the current view, and is to be looked up again after a rebuild.
    AccordionButton* Row(const void* object)
    {
        for (AccordionButton* row : Rows())
            if (row->UserData() == object)
                return row;
        return nullptr;
    }
    // Lists the generators in the instrument's order, each with a trailing space. Every kind other
    // than Saw reads as square, so this only suits instruments made of those two.
    std::string Kinds(const Instrument& instrument) const
    {
        std::string kinds;
        for (const auto& g : instrument.Generators())
            kinds += g->TypeName() == GeneratorType::Saw ? "saw " : "square ";
        return kinds;
    }

    fs::path data;
    std::unique_ptr<OstraStudio> app;
    std::unique_ptr<StudioWindow> window;
    unsigned long windowId = 0;
};

TEST_F(WindowExplorer, BrowseAddReorderDeleteAndUndo)
{
    Project& project = *app->Project();
    Instrument* lead = project.CreateInstrument("Lead");
    lead->CreateGenerator(GeneratorType::Square);
    // The id stays usable when edits or undo touch the model, so later steps find the instrument
    // by id instead of trusting the old pointer.
    const int32_t leadId = lead->Id();
    // The instrument was created directly in the model, so the view is rebuilt to give it a row.
    Explorer().StartEditProject();
    Settle();

    // Browse: the instrument's row opens its view.
    AccordionButton* row = Row(lead);
    ASSERT_NE(row, nullptr);
    XDoTool(At(*row, Point(40, row->Height() / 2)) + " click 1");
    ASSERT_EQ(Explorer().ShownObjectType(), ExplorerObjectType::Instrument);

    // Add: the add-generator row opens the picker; a double click on Saw adds it.
    AccordionButton* add = Rows().back();
    XDoTool(At(*add, Point(add->Width() / 2, add->Height() / 2)) + " click 1");
    Settle(30);
    auto* picker = dynamic_cast<GeneratorEffectDialog*>(window->Root().TopDialog());
    ASSERT_NE(picker, nullptr);
    // Kinds further down confirms that the first button of the first page is Saw.
    const LargeButton* saw = picker->PageButtons(0)[0];
    XDoTool(At(*saw, Point(40, 12)) + " click --repeat 2 --delay 60 1");
    Settle(30);
    lead = project.FindInstrument(leadId);
    EXPECT_EQ(Kinds(*lead), "square saw ");

    // Reorder: drag the saw's handle above the square.
    AccordionButton* sawRow = Row(lead->Generators()[1].get());
    AccordionButton* squareRow = Row(lead->Generators()[0].get());
    ASSERT_TRUE(sawRow && squareRow);
    // Scans left from the right edge to the first pixel of extra icon 0, then goes 6 further to be
    // inside it. If the icon covered 270 to 289, the scan would stop at 289 and the handle be
    // taken at 283.
    int handleX = sawRow->Width() - 1;
    while (handleX > 0 && sawRow->GetExtraIconIndexForPosition(handleX) != 0)
        handleX--;
    handleX -= 6;
    ASSERT_EQ(sawRow->GetExtraIconIndexForPosition(handleX), 0);
    // Expandable rows are their header and the open panel below it.
    const int header = sawRow->CollapsedHeight() / 2;
    XDoTool(At(*sawRow, Point(handleX, header)) + " mousedown 1");
    // Moves up in seven steps, from 40 below the top of the square row to 20 above it, with frames
    // run after each one. The button stays down until the release near the row's top edge.
    for (int dy = 0; dy <= 60; dy += 10)
        XDoTool(At(*squareRow, Point(handleX, 40 - dy)));
    XDoTool(At(*squareRow, Point(handleX, 2)) + " mouseup 1");
    EXPECT_EQ(Kinds(*project.FindInstrument(leadId)), "saw square ");

    // Delete from the menu of the (now first) saw row, then undo.
    lead = project.FindInstrument(leadId);
    // Looked up again because the drop changed the order; index 0 is now the saw.
    sawRow = Row(lead->Generators()[0].get());
    XDoTool(At(*sawRow, Point(60, header)) + " click 3");
    Settle(20);
    ASSERT_NE(window->Root().ContextMenu(), nullptr);
    // The move is relative to the point of the right click, so it lands on an entry of the menu
    // that opened there.
    XDoTool("mousemove_relative 40 10 click 1");
    Settle(20);
    EXPECT_EQ(Kinds(*project.FindInstrument(leadId)), "square ");
    XDoTool("key --window " + std::to_string(windowId) + " ctrl+z");
    Settle(20);
    // Asks the application for its project again, so the check does not depend on undo having kept
    // the same project object.
    EXPECT_EQ(Kinds(*app->Project()->FindInstrument(leadId)), "saw square ");
}

} // namespace
} // namespace ostra::testing
