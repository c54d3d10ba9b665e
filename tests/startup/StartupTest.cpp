#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "startup/ChildProcess.h"
#include "startup/X11Windows.h"

namespace fs = std::filesystem;
using ostra::testing::ChildProcess;
using ostra::testing::Environment;
using ostra::testing::X11Windows;
using namespace std::chrono_literals;

namespace {

const std::string kExecutable = OSTRA_BINARY_DIR "/ostrastudio";

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "ostra-startup-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Starts the program on the test display, closes its window once it shows and
// gives the exit status. The program finds no helper programs, so a failure
// message goes to standard error instead of waiting in a dialog.
std::optional<int> StartAndCloseWindow(const std::string& executable, Environment environment,
                                       std::string* output = nullptr)
{
    TemporaryFolder noPrograms;
    environment.Set("PATH", noPrograms.path.string());
    X11Windows windows;
    if (!windows.Connected()) {
        if (output)
            *output = "the test could not connect to the display";
        return std::nullopt;
    }
    ChildProcess program(executable, {}, environment);
    if (!program.Started()) {
        if (output)
            *output = "the program could not be started";
        return std::nullopt;
    }
    // A window seen early may belong to a context attempt that is given up
    // again, so the request is repeated until the program ends.
    std::optional<int> status;
    for (int attempt = 0; attempt < 20 && !status; ++attempt) {
        auto window = windows.WaitForWindow("OstraStudio", program.Pid(), 20s);
        if (!window)
            break;
        windows.RequestClose(*window);
        status = program.WaitForExit(1s);
    }
    if (output)
        *output = program.Output();
    return status;
}

} // namespace

TEST(Startup, WithoutDisplayReportsGlfwFailureAndExitsWith255)
{
    TemporaryFolder data;
    Environment environment;
    environment.Remove("DISPLAY").Remove("WAYLAND_DISPLAY").Set("XDG_DATA_HOME", data.path.string());
    ChildProcess program(kExecutable, {}, environment);
    ASSERT_TRUE(program.Started());

    auto status = program.WaitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end by itself";
    EXPECT_EQ(*status, 255);
    EXPECT_NE(program.Output().find("Error initializing GLFW."), std::string::npos) << program.Output();
    EXPECT_TRUE(fs::is_empty(data.path)) << "nothing is written when start-up fails";
}

TEST(WindowStartup, ClosingTheWindowEndsWithExitStatusZero)
{
    TemporaryFolder data;
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    auto status = StartAndCloseWindow(kExecutable, environment, &output);
    ASSERT_TRUE(status.has_value()) << "no window appeared or the program did not end: " << output;
    EXPECT_EQ(*status, 0) << output;
    EXPECT_FALSE(fs::exists(data.path / "applications")) << "only a portable installation registers itself";
}

TEST(WindowStartup, PortableInstallationRegistersItsProjectFiles)
{
    TemporaryFolder install, data;
    fs::path executable = install.path / "ostrastudio";
    fs::copy_file(kExecutable, executable);
    std::ofstream(install.path / "Portable.txt") << "";
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());

    auto status = StartAndCloseWindow(executable.string(), environment);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);

    std::string entry = ReadFile(data.path / "applications" / "ostrastudio.desktop");
    EXPECT_NE(entry.find("Exec=\"" + executable.string() + "\" %f"), std::string::npos) << entry;
    std::string mime = ReadFile(data.path / "mime" / "packages" / "ostrastudio.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.osp\"/>"), std::string::npos) << mime;
}

TEST(WindowStartup, WithoutOpenGL3TheUserIsToldAndTheExitStatusIs255)
{
    TemporaryFolder noPrograms, data;
    Environment environment;
    environment.Set("MESA_GL_VERSION_OVERRIDE", "2.1").Set("PATH", noPrograms.path.string());
    environment.Set("XDG_DATA_HOME", data.path.string());
    ChildProcess program(kExecutable, {}, environment);
    ASSERT_TRUE(program.Started());
    auto status = program.WaitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end by itself";
    EXPECT_EQ(*status, 255);
    EXPECT_NE(program.Output().find("Error initializing OpenGL."), std::string::npos) << program.Output();
}

TEST(WindowStartup, OlderOpenGLStillOpensTheWindow)
{
    TemporaryFolder data;
    Environment environment;
    environment.Set("MESA_GL_VERSION_OVERRIDE", "3.0").Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    auto status = StartAndCloseWindow(kExecutable, environment, &output);
    ASSERT_TRUE(status.has_value()) << "no window appeared or the program did not end: " << output;
    EXPECT_EQ(*status, 0) << output;
}
