/*
 * Opens real windows on an X display and checks how they start, draw, tick, close and take dropped
 * files. The fixture hands the window two doubles: an application that records ticks, close
 * requests and files, and a content that counts its renders. Tests drive the window one iteration
 * at a time, or let Run loop while a hook in the tick steers it from inside. What was drawn is
 * read back from the X server, and errors are read from the log, which is emptied before each
 * test.
 */
#include <array>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
// X11 defines None as a macro; the renderer's option enum has a None too.
#undef None

#include "support/WindowTestSupport.h"
#include "platform/PlatformFile.h"
#include "platform/log/Log.h"
#include "render/gl/GL.h"
#include "render/gl/ShaderProgram.h"
#include "render/window/OstraStudioWindow.h"

namespace ostra {
namespace {

// Keeps what the window asked of it for the tests to compare afterwards. Through onTick a test can
// act in the middle of Run, which otherwise does not return until the window closes.
class RecordingApplication : public WindowApplication {
public:
    void Tick(float dt) override
    {
        // Recorded before the hook runs, so inside onTick the size of ticks is the number of the
        // current tick, counted from one.
        ticks.push_back(dt);
        if (onTick)
            onTick();
    }
    bool TryClosing() override
    {
        // Counts the question whatever the answer, so refused requests show up as well.
        closeRequests++;
        return allowClose;
    }

    void OpenProject(PlatformFile& file, bool flag) override
    {
        // Stays empty when the file has no stream. An entry reads uri, first line and flag, for
        // example "/tmp/Song.OSP|project bytes|false".
        std::string firstLine;
        if (file.Stream)
            std::getline(*file.Stream, firstLine);
        opened.push_back(file.Uri + "|" + firstLine + "|" + (flag ? "true" : "false"));
    }
    // Replaces the earlier list instead of adding to it, so a test sees the latest import alone.
    void ImportSamplesInCurrentProject(const std::vector<std::string>& paths) override { imported = paths; }
    // Lower case and without the dot. The drop test expects "bass.DMC" to match all the same.
    std::vector<std::string> KnownSampleExtensions() const override { return {"wav", "dmc", "rom"}; }

    std::vector<float> ticks;
    std::function<void()> onTick;
    std::vector<std::string> opened;
    std::vector<std::string> imported;
    int closeRequests = 0;
    bool allowClose = true;
};

// Draws nothing itself, so the pixels on screen show the window's own background.
class CountingContent : public WindowContent {
public:
    void Render(GraphicsBase&) override { renders++; }
    bool IsDialogActive() const override { return dialogOpen; }
    void Resize(int width, int height) override { lastSize = {width, height}; }

    int renders = 0;
    bool dialogOpen = false;
    // Zero until the window reports a size.
    std::array<int, 2> lastSize{};
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        bool initialized = ostra::testing::StartGlfwWaitingForTheDisplay();
        const char* why = nullptr;
        // The comma operator makes glfwGetError fill the pointer before it is tested. The whole
        // expression runs only when the assertion has failed.
        ASSERT_TRUE(initialized) << (glfwGetError(&why), why ? why : "");
        Log::ClearLastMessages();
    }
    void TearDown() override { window.reset(); }

    void Open(std::span<const int> minorVersions = OstraStudioWindow::kContextMinorVersions)
    {
        window = OstraStudioWindow::CreateWindow(&application, minorVersions);
        ASSERT_NE(window, nullptr);
        // Comes after the null check, and the content must outlive the window's use of it. The
        // fixture therefore declares the window last and resets it in TearDown.
        window->SetContent(&content);
    }

    // Iterates until nothing asks for frames any more (the first map of the
    // window brings an expose event or two).
    void RunUntilIdle()
    {
        // Starting at -1 forces a first round, as no render count equals it. A round is three
        // iterations, and the loop ends after a round without a render, or after 50 rounds if
        // frames never stop. It also ends if nothing was ever drawn, so callers check for at least
        // one render.
        int previous = -1;
        for (int i = 0; i < 50 && previous != content.renders; i++) {
            previous = content.renders;
            for (int j = 0; j < 3; j++)
                window->RunIteration();
        }
    }

    // A screenshot of the window from the X server: what the user sees.
    Color ReadScreenPixel(int x, int y)
    {
        Display* display = glfwGetX11Display();
        // Waits until the X server has worked through the requests queued on this connection, so
        // that the image is taken after them.
        XSync(display, False);
        XImage* image = XGetImage(display, glfwGetX11Window(window->Handle()), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            // ASSERT macros return without a value, which a function returning a colour does not
            // allow. The failure is recorded by hand and a placeholder colour returned.
            ADD_FAILURE() << "no image of the window";
            return Color::Invisible;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // Expects eight bits per channel with red highest. The background would arrive as
        // 0x16181F, which splits into 22, 24 and 31. Alpha is not taken from the screen but set to
        // 255.
        return Color(int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF), 255);
    }

    void ExpectNearColor(Color actual, Color expected)
    {
        // One step of tolerance per channel for rounding on the way to the screen. Alpha is not
        // compared.
        EXPECT_NEAR(actual.R(), expected.R(), 1) << actual.ToString();
        EXPECT_NEAR(actual.G(), expected.G(), 1) << actual.ToString();
        EXPECT_NEAR(actual.B(), expected.B(), 1) << actual.ToString();
    }

    RecordingApplication application;
    CountingContent content;
    std::unique_ptr<OstraStudioWindow> window;
};

TEST_F(WindowTest, WindowOpensWithCoreContextAndShowsTheBackgroundColour)
{
    Open();
    EXPECT_EQ(OstraStudioWindow::Instance(), window.get());
    GLint major = 0, minor = 0, profile = 0;
    GL::GetIntegerv(GL_MAJOR_VERSION, &major);
    GL::GetIntegerv(GL_MINOR_VERSION, &minor);
    GL::GetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Folds the version into one number, so 3.3 becomes 33 and 4.6 becomes 46.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);
    EXPECT_EQ(glfwGetWindowAttrib(window->Handle(), GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    ASSERT_TRUE(window->Graphics()->ProgramsReady()) << Log::GetLastMessage(LogSeverity::Error);
    EXPECT_EQ(window->Size(), Point(1280, 720));
    EXPECT_EQ(window->ScreenToWindow(window->WindowToScreen(Point(5, 7))), Point(5, 7));
    EXPECT_EQ(window->Graphics()->LineWidthBias(), 0);
    EXPECT_EQ(window->ControlContext().Graphics, window->Graphics());
    // The content was attached after the window had its size, so this value shows that attaching
    // passes the size on.
    EXPECT_EQ(content.lastSize, (std::array<int, 2>{1280, 720}));

    RunUntilIdle();
    ASSERT_GE(content.renders, 1);
    const Color background(22, 24, 31);
    ASSERT_EQ(OstraStudioWindow::kBackgroundColor, background);
    // The first pixel, the middle and the last pixel of a 1280 by 720 window.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{640, 360}, std::pair{1279, 719}}) {
        SCOPED_TRACE(Point(x, y).ToString());
        ExpectNearColor(ReadScreenPixel(x, y), background);
    }
    EXPECT_EQ(window->Graphics()->ClearColor(), background);
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Error), "");
}

TEST_F(WindowTest, WindowDrawsOnlyAfterSomethingMarkedItDirty)
{
    Open();
    RunUntilIdle();
    // Opening the window draws an unknown number of frames, so later counts are measured from
    // here.
    const int idle = content.renders;
    ASSERT_GE(idle, 1);
    EXPECT_FALSE(window->IsDirty());
    for (int i = 0; i < 10; i++)
        window->RunIteration();
    EXPECT_EQ(content.renders, idle);
    EXPECT_GE(application.ticks.size(), 10u); // ticks run every iteration, frames do not

    window->MarkDirty();
    window->RunIteration();
    EXPECT_EQ(content.renders, idle + 1);
    // A second iteration without a new mark must not draw, which shows that drawing clears the
    // dirty state.
    window->RunIteration();
    EXPECT_EQ(content.renders, idle + 1);

    window->Refresh(); // forced, dirty or not
    EXPECT_EQ(content.renders, idle + 2);
}

TEST_F(WindowTest, WindowCloseFlagSetInCodeAsksTheApplicationAndEndsRun)
{
    Open();
    application.onTick = [&] {
        // The flag is raised during the third tick and noticed by the next iteration, which ends
        // Run before a fourth tick.
        if (application.ticks.size() == 3)
            glfwSetWindowShouldClose(window->Handle(), GLFW_TRUE);
    };
    window->Run();
    EXPECT_EQ(application.closeRequests, 1);
    EXPECT_EQ(application.ticks.size(), 3u); // the iteration that saw the request neither ticks nor draws
    // Run tears down the native window and the graphics itself. The C++ object is still there and
    // must answer with null.
    EXPECT_EQ(window->Handle(), nullptr);
    EXPECT_EQ(window->Graphics(), nullptr);
    EXPECT_EQ(window->ControlContext().Graphics, nullptr);
}

TEST_F(WindowTest, WindowRefusedCloseAndOpenDialogKeepItRunning)
{
    Open();
    application.allowClose = false;
    content.dialogOpen = true;
    // Raises the close flag three times. After tick 2 the open dialog blocks it, so the
    // application is not asked. After tick 4 the application is asked and refuses, which makes one
    // request. After tick 6 it agrees, which ends Run with two requests and six ticks.
    application.onTick = [&] {
        const size_t tick = application.ticks.size();
        if (tick == 2 || tick == 4 || tick == 6)
            glfwSetWindowShouldClose(window->Handle(), GLFW_TRUE);
        if (tick == 3) {
            EXPECT_EQ(application.closeRequests, 0); // refused with a beep while the dialog is open
            content.dialogOpen = false;
        }
        if (tick == 5) {
            EXPECT_EQ(application.closeRequests, 1); // the application said no
            application.allowClose = true;
        }
    };
    window->Run();
    EXPECT_EQ(application.closeRequests, 2);
    EXPECT_EQ(application.ticks.size(), 6u);
}

TEST_F(WindowTest, WindowDeleteMessageFromTheWindowManagerEndsRun)
{
    Open();
    RunUntilIdle();
    Display* display = glfwGetX11Display();
    // The leading colons pick the X11 type from the global namespace.
    const ::Window handle = glfwGetX11Window(window->Handle());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = handle;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 means that the data is read as longs, which is why l is filled below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, here the test itself.
    ASSERT_NE(XSendEvent(display, handle, False, NoEventMask, &event), 0);
    // Sending only queues the request, and the flush pushes it out to the server.
    XFlush(display);

    const size_t ticksBefore = application.ticks.size();
    window->Run();
    EXPECT_EQ(application.closeRequests, 1);
    // The event arrives in its own time, so the test sets a generous bound on the ticks instead of
    // an exact count.
    EXPECT_LT(application.ticks.size(), ticksBefore + 100);
}

TEST_F(WindowTest, WindowTicksFromAnInjectedClock)
{
    Open();
    double now = 500.0;
    // Captures now by reference, so the additions below move the window's clock without any
    // waiting.
    window->SetClock([&] { return now; });
    window->RunIteration();
    now += 2.0;
    window->RunIteration();
    now += 0.125;
    window->RunIteration();
    ASSERT_EQ(application.ticks.size(), 3u);
    // With no earlier iteration to measure from, the first tick is the smallest positive float
    // rather than zero. The jump of 2.0 seconds is then cut to 0.25, while 0.125 passes unchanged.
    // Both are exact in binary, so plain equality works.
    EXPECT_EQ(application.ticks[0], std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(application.ticks[1], 0.25f);
    EXPECT_EQ(application.ticks[2], 0.125f);
}

TEST_F(WindowTest, WindowFallsBackToOpenGL30WithAnyProfile)
{
    const int onlyThreeZero[] = {0};
    Open(onlyThreeZero);
    ASSERT_TRUE(window->Graphics()->ProgramsReady()) << Log::GetLastMessage(LogSeverity::Error);
    RunUntilIdle();
    ExpectNearColor(ReadScreenPixel(10, 10), OstraStudioWindow::kBackgroundColor);
}

TEST_F(WindowTest, WindowWithoutAnyContextGivesNoneAndTerminatesGlfw)
{
    const int impossible[] = {9}; // OpenGL 3.9 does not exist
    EXPECT_EQ(OstraStudioWindow::CreateWindow(&application, impossible), nullptr);
    // Drops the error left by the failed creation. The monitor call is there only to provoke a new
    // one, which says whether GLFW is still initialized.
    glfwGetError(nullptr);
    glfwGetPrimaryMonitor();
    EXPECT_EQ(glfwGetError(nullptr), GLFW_NOT_INITIALIZED);
}

TEST_F(WindowTest, WindowProgramsForOlderGlslBindTheirOutputByName)
{
    const int onlyThreeZero[] = {0}; // a compatibility context accepts every GLSL version
    Open(onlyThreeZero);
    for (int minor : {0, 1, 2}) {
        SCOPED_TRACE(minor);
        const GlslTarget target{3, minor, false, false, true};
        const std::string defines[] = {"BACKBUFFER 1"};
        const ShaderProgramSource composite = LoadShaderProgramSource("OstraStudio.Resources.Shaders.Composite");
        const unsigned program = CompileAndLinkProgram(target, composite.Text(), defines);
        ASSERT_NE(program, 0u) << Log::GetLastMessage(LogSeverity::Error);
        // Fetched through GLFW, which needs a current context, so this has to follow Open.
        const auto getFragDataLocation =
            reinterpret_cast<PFNGLGETFRAGDATALOCATIONPROC>(glfwGetProcAddress("glGetFragDataLocation"));
        // GLSL before 3.30 cannot give an output its location in the shader text, so it must be
        // bound by name before linking. An unknown name would give -1.
        EXPECT_EQ(getFragDataLocation(program, "outColor"), 0);
        GL::DeleteProgram(program);
    }
}

TEST_F(WindowTest, WindowShaderFailuresAreLogged)
{
    Open();
    const GlslTarget target = window->Graphics()->ShaderTarget();
    const ShaderProgramSource composite = LoadShaderProgramSource("OstraStudio.Resources.Shaders.Composite");
    // A copy with one part replaced, so the rest of the program is still good. A vertex shader
    // without main compiles and fails at linking, whereas the undeclared name further down already
    // fails at compiling. The log texts must tell the two apart.
    ShaderText noVertexMain = composite.Text();
    noVertexMain.name = "NoMain";
    noVertexMain.vertex = "ATTRIB_IN vec2 inPosition;\n";
    EXPECT_EQ(CompileAndLinkProgram(target, noVertexMain), 0u);
    EXPECT_NE(Log::GetLastMessage(LogSeverity::Error).find("Error linking program NoMain"), std::string::npos)
        << Log::GetLastMessage(LogSeverity::Error);

    ShaderText badFragment = composite.Text();
    badFragment.name = "Broken";
    badFragment.fragment = "void main() { FRAG_COLOR = nonsense; }\n";
    EXPECT_EQ(CompileAndLinkProgram(target, badFragment), 0u);
    EXPECT_NE(Log::GetLastMessage(LogSeverity::Error).find("Error compiling shader Broken.frag"), std::string::npos)
        << Log::GetLastMessage(LogSeverity::Error);
}

TEST_F(WindowTest, WindowDroppedProjectIsOpenedAndSamplesImported)
{
    Open();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ostra_window_drop";
    std::filesystem::create_directories(folder);
    // The upper case extension checks that projects are recognised whatever the case.
    const std::string project = (folder / "Song.OSP").string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // drop.
    std::ofstream(project) << "project bytes\n";

    content.dialogOpen = true;
    // While a dialog is open the drop is ignored, even for a readable project.
    window->DropFiles({project});
    EXPECT_TRUE(application.opened.empty());

    content.dialogOpen = false;
    // A project among the files wins wherever it stands in the list, and the samples beside it are
    // not imported.
    window->DropFiles({"kick.wav", project, "snare.wav"});
    EXPECT_EQ(application.opened, (std::vector<std::string>{project + "|project bytes|false"}));
    EXPECT_TRUE(application.imported.empty());

    window->DropFiles({"kick.wav", "bass.DMC", "notes.txt"});
    EXPECT_EQ(application.imported, (std::vector<std::string>{"kick.wav", "bass.DMC"}));

    // A project that cannot be read is not handed on.
    window->DropFiles({(folder / "missing.osp").string()});
    // Still the one entry from the earlier drop, so the missing file added nothing.
    EXPECT_EQ(application.opened.size(), 1u);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace ostra
