/*
 * Runs the studio executable and checks how it starts and ends: its exit status, its log and the
 * files it leaves behind. Tests that expect a window go through StartAndCloseWindow, which waits
 * for the title and closes the window; tests where start-up fails run a ChildProcess directly and
 * wait for it to end by itself. Each test points XDG_DATA_HOME at a fresh temporary folder, so no
 * settings pass from one run to another. Settings are read back only after the program has ended,
 * because closing is what writes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "startup/ChildProcess.h"
#include "startup/StudioWindowSession.h"

namespace fs = std::filesystem;
using ostra::testing::ChildProcess;
using ostra::testing::Environment;
using ostra::testing::StudioWindowSession;
using namespace std::chrono_literals;

namespace {

const std::string kExecutable = OSTRA_BINARY_DIR "/ostrastudio";

// A folder that lives as long as the object. Declare it before the process that uses it: locals
// are destroyed in reverse order, so the process is gone before its folder is removed.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "ostra-startup-XXXXXX").string();
        // mkdtemp fills in the X characters inside `pattern` itself, so the path is taken from it
        // after the call. On failure the path stays empty.
        path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of a destructor.
        fs::remove_all(path, error);
    }
    fs::path path;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Starts the program on the test display with its settings under dataHome,
// closes its window once it shows, titled after `project`, and gives the exit
// status. The program finds no helper programs, so a failure message goes to
// standard error instead of waiting in a dialog.
std::optional<int> StartAndCloseWindow(const std::string& executable, const Environment& environment,
                                       const fs::path& dataHome, std::string* output = nullptr,
                                       const std::vector<std::string>& arguments = {},
                                       const fs::path& project = "New Project")
{
    TemporaryFolder noPrograms;
    StudioWindowSession studio(0ms);
    // This replaces the session's whole environment, so PATH has to be set after it. Start later
    // sets XDG_DATA_HOME from dataHome as well.
    studio.ProgramEnvironment() = environment;
    studio.ProgramEnvironment().Set("PATH", noPrograms.path.string());
    studio.Start(executable, arguments, dataHome, project);
    // A window seen early may belong to a context attempt that is given up
    // again; closing looks for the window again until the program ends.
    const std::optional<int> status = ::testing::Test::HasFatalFailure() ? std::nullopt : studio.Close();
    // The session keeps the log when it closes, so it can still be read here. After a failed start
    // it holds what the program wrote up to now, which the callers print in their messages.
    if (output)
        *output = studio.Output();
    return status;
}

} // namespace

TEST(Startup, WithoutDisplayReportsGlfwFailureAndExitsWith255)
{
    TemporaryFolder data;
    Environment environment;
    // Both variables go, so that neither an X11 nor a Wayland display of the machine running the
    // test can be found.
    environment.Remove("DISPLAY").Remove("WAYLAND_DISPLAY").Set("XDG_DATA_HOME", data.path.string());
    ChildProcess program(kExecutable, {}, environment);
    ASSERT_TRUE(program.Started());

    auto status = program.WaitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end by itself";
    EXPECT_EQ(*status, 255);
    // WaitForExit has joined the reader by now, so the whole output is there to search.
    EXPECT_NE(program.Output().find("Error initializing GLFW."), std::string::npos) << program.Output();
    EXPECT_TRUE(fs::is_empty(data.path)) << "nothing is written when start-up fails";
}

TEST(WindowStartup, ClosingTheWindowEndsWithExitStatusZero)
{
    TemporaryFolder data;
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    auto status = StartAndCloseWindow(kExecutable, environment, data.path, &output);
    ASSERT_TRUE(status.has_value()) << "no window appeared or the program did not end: " << output;
    EXPECT_EQ(*status, 0) << output;
    EXPECT_FALSE(fs::exists(data.path / "applications")) << "only a portable installation registers itself";
}

TEST(WindowStartup, PortableInstallationRegistersItsProjectFiles)
{
    TemporaryFolder install, data;
    fs::path executable = install.path / "ostrastudio";
    // The program is copied, so that Portable.txt and the files beside it belong to this test's
    // folder and not to the build tree.
    fs::copy_file(kExecutable, executable);
    // An installation carries its language files, which the title needs.
    fs::copy(OSTRA_BINARY_DIR "/Localization", install.path / "Localization", fs::copy_options::recursive);
    // Opening the stream creates the file; it stays empty, so its presence alone marks the
    // installation as portable.
    std::ofstream(install.path / "Portable.txt") << "";
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());

    auto status = StartAndCloseWindow(executable.string(), environment, data.path);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);

    std::string entry = ReadFile(data.path / "applications" / "ostrastudio.desktop");
    // The quotes keep a path with spaces as one argument, and %f is where the desktop puts the
    // file to open. For /tmp/x/ostrastudio the line reads Exec="/tmp/x/ostrastudio" %f.
    EXPECT_NE(entry.find("Exec=\"" + executable.string() + "\" %f"), std::string::npos) << entry;
    std::string mime = ReadFile(data.path / "mime" / "packages" / "ostrastudio.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.osp\"/>"), std::string::npos) << mime;
}

TEST(WindowStartup, WithoutOpenGL3TheUserIsToldAndTheExitStatusIs255)
{
    TemporaryFolder noPrograms, data;
    Environment environment;
    // Mesa then reports OpenGL 2.1, whatever the driver can do. The empty PATH folder keeps the
    // message out of a helper's dialog, which would wait for a user.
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
    // The counterpart to the 2.1 case: with 3.0 reported, the window must open and close with
    // status 0.
    environment.Set("MESA_GL_VERSION_OVERRIDE", "3.0").Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    auto status = StartAndCloseWindow(kExecutable, environment, data.path, &output);
    ASSERT_TRUE(status.has_value()) << "no window appeared or the program did not end: " << output;
    EXPECT_EQ(*status, 0) << output;
}

namespace {

fs::path SettingsFileIn(const fs::path& dataHome) { return dataHome / "OstraStudio" / "OstraStudio.ini"; }

void WriteFile(const fs::path& path, const std::string& text)
{
    // An output stream creates a file but not its folders, and the data folder starts out empty.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A committed project file under a name of the test's choosing.
fs::path CopyProject(const fs::path& folder, const std::string& name)
{
    const fs::path target = folder / name;
    fs::copy_file(OSTRA_SOURCE_DIR "/tests/engine/fixtures/tempo-steps.osp", target);
    return target;
}

} // namespace

TEST(WindowStartup, ClosingWritesTheSettingsWithTheShortcutTable)
{
    TemporaryFolder data;
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    auto status = StartAndCloseWindow(kExecutable, environment, data.path, &output);
    ASSERT_TRUE(status.has_value()) << output;
    EXPECT_EQ(*status, 0) << output;
    const std::string ini = ReadFile(SettingsFileIn(data.path));
    // The newline in front ties the match to the start of a line, so a longer key ending in
    // FileSave does not count. The file is written with \r\n line ends, which ReadFile leaves as
    // they are.
    EXPECT_NE(ini.find("\nFileSave=Ctrl+S\r\n"), std::string::npos) << ini;
    EXPECT_EQ(output.find("Toast shown"), std::string::npos) << "a plain start shows no notice: " << output;
}

TEST(WindowStartup, AnUnknownKeyNameIsToldAndTheBuiltInBindingWrittenBack)
{
    TemporaryFolder data;
    // These lines end in \n alone, while the check below looks for \r\n, so it can match only
    // after the program has written the file anew.
    WriteFile(SettingsFileIn(data.path), "[General]\nVersion=2\n[Keys]\nFileSave=Ctrl+Bogus\n");
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    auto status = StartAndCloseWindow(kExecutable, environment, data.path, &output);
    ASSERT_TRUE(status.has_value()) << "a stale key stopped start-up: " << output;
    EXPECT_EQ(*status, 0) << output;
    EXPECT_NE(output.find("Warning: "), std::string::npos) << output;
    EXPECT_NE(output.find("FileSave=Ctrl+Bogus"), std::string::npos) << "the warning names the entry: " << output;
    const std::string ini = ReadFile(SettingsFileIn(data.path));
    EXPECT_NE(ini.find("\nFileSave=Ctrl+S\r\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Bogus"), std::string::npos) << ini;
}

TEST(WindowStartup, TheFirstFileArgumentOpensAndBecomesTheLastProject)
{
    TemporaryFolder data, projects;
    const fs::path a = CopyProject(projects.path, "a.osp");
    const fs::path b = CopyProject(projects.path, "b.osp");
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    // The option comes first, so the project is not simply the first argument. Waiting for the
    // title of a.osp proves that neither "-x" nor b.osp was taken.
    auto status =
        StartAndCloseWindow(kExecutable, environment, data.path, &output, {"-x", a.string(), b.string()}, a);
    ASSERT_TRUE(status.has_value()) << "no window titled with the first project: " << output;
    EXPECT_EQ(*status, 0) << output;
    const std::string ini = ReadFile(SettingsFileIn(data.path));
    // The line end is part of the match, so the stored path must end exactly where a.osp does.
    EXPECT_NE(ini.find("LastProjectFile=" + a.string() + "\r\n"), std::string::npos) << ini;
}

TEST(WindowStartup, AMissingLastProjectOpensANewOneWithoutANotice)
{
    TemporaryFolder data;
    WriteFile(SettingsFileIn(data.path),
              "[General]\nVersion=2\nOpenLastProjectOnStart=True\nLastProjectFile=/nowhere/gone.osp\n");
    Environment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());
    std::string output;
    // No project is passed, so the helper waits for the title "New Project"; a window titled
    // gone.osp would leave the status empty.
    auto status = StartAndCloseWindow(kExecutable, environment, data.path, &output);
    ASSERT_TRUE(status.has_value()) << "no window titled after a new project: " << output;
    EXPECT_EQ(*status, 0) << output;
    EXPECT_EQ(output.find("Toast shown"), std::string::npos) << output;
}
