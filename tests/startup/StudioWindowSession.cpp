/*
 * Drives the studio program through its window: Start launches it and finds the window by title
 * and pid, the input methods build xdotool commands for that window, and Close asks it to close
 * until the process has ended. The title and window id found by Start or WaitForTitle are shared
 * by the later calls, so input needs a successful Start first. Output reads the log file if one
 * was named, else the running child, else the text kept by Close.
 */
#include "startup/StudioWindowSession.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace ostra::testing {

void WriteStudioSettings(const fs::path& dataHome, const std::string& settings)
{
    fs::create_directories(dataHome / "OstraStudio");
    std::ofstream(dataHome / "OstraStudio" / "OstraStudio.ini") << settings;
}

StudioWindowSession::StudioWindowSession(std::chrono::milliseconds settle, KeyDelivery keys)
    : settle(settle), keyDelivery(keys)
{
}

StudioWindowSession::~StudioWindowSession() = default;

void StudioWindowSession::Start(const std::string& executable, const std::vector<std::string>& arguments,
                                const fs::path& dataHome, const fs::path& project)
{
    environment.Set("XDG_DATA_HOME", dataHome.string());
    ASSERT_TRUE(windows.Connected());
    program = std::make_unique<ChildProcess>(executable, arguments, environment);
    ASSERT_TRUE(program->Started());
    // Only the file name enters the title: /tmp/x/a.osp gives "OstraStudio 1.0.0 - a.osp", and
    // "New Project" stays as it is.
    title = "OstraStudio 1.0.0 - " + project.filename().string();
    window = windows.WaitForWindow(title.c_str(), program->Pid(), 30s);
    ASSERT_TRUE(window.has_value()) << Output();
}

bool StudioWindowSession::WaitForTitle(const fs::path& project, std::chrono::seconds timeout)
{
    const std::string wanted = "OstraStudio 1.0.0 - " + project.filename().string();
    const std::optional<unsigned long> found = windows.WaitForWindow(wanted.c_str(), program->Pid(), timeout);
    // A title that does not come leaves the old title and window in place, so Close can still look
    // for them.
    if (found) {
        title = wanted;
        window = found;
    }
    return found.has_value();
}

std::optional<int> StudioWindowSession::Close()
{
    std::optional<int> status;
    // Each round asks once, waits a second for the end and then looks the window up again, as its
    // id may have changed. The loop stops early when no window with the title is left.
    for (int attempt = 0; attempt < 20 && !status && window; ++attempt) {
        windows.RequestClose(*window);
        status = program->WaitForExit(1s);
        if (!status)
            window = windows.WaitForWindow(title.c_str(), program->Pid(), 5s);
    }
    // The window goes before the program has finished ending, which on a
    // busy machine can take longer than the wait above.
    if (!status)
        status = program->WaitForExit(10s);
    EXPECT_TRUE(status.has_value()) << Output();
    // The text must be copied before the reset, which destroys the child and the output it holds.
    closedOutput = Output();
    program.reset();
    return status;
}

std::string StudioWindowSession::Output()
{
    if (!logFile)
        return program ? program->Output() : closedOutput;
    std::ifstream in(*logFile);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t StudioWindowSession::Occurrences(const std::string& text)
{
    const std::string output = Output();
    size_t count = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" stands
    // twice in "aaa".
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

void StudioWindowSession::XDoTool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::this_thread::sleep_for(settle);
}

std::string StudioWindowSession::OnWindow() const { return " --window " + std::to_string(*window) + " "; }

void StudioWindowSession::MoveTo(int x, int y)
{
    XDoTool("mousemove" + OnWindow() + std::to_string(x) + " " + std::to_string(y));
}

void StudioWindowSession::ClickAt(int x, int y)
{
    MoveTo(x, y);
    XDoTool("click 1");
}

void StudioWindowSession::DragFromTo(int x0, int y0, int x1, int y1)
{
    MoveTo(x0, y0);
    XDoTool("mousedown 1");
    MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
    MoveTo(x1, y1);
    XDoTool("mouseup 1");
}

void StudioWindowSession::Keys(const std::string& keys)
{
    // With --sync xdotool waits until the window has the focus; the key command after it names no
    // window and so goes to the focused one.
    if (keyDelivery == KeyDelivery::ToFocus)
        XDoTool("windowfocus --sync " + std::to_string(*window) + " key " + keys);
    else
        XDoTool("key" + OnWindow() + keys);
}

bool StudioWindowSession::SaveWithCtrlS(const fs::path& project)
{
    // The time must be read before the key is sent, or a quick save would go unnoticed. The
    // project file has to exist already, since last_write_time throws for a missing one.
    const auto before = fs::last_write_time(project);
    Keys("ctrl+s");
    for (int i = 0; i < 50 && fs::last_write_time(project) == before; i++)
        std::this_thread::sleep_for(100ms);
    return fs::last_write_time(project) != before;
}

} // namespace ostra::testing
