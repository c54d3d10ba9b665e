#pragma once
// The real program (or a gallery scene, which opens the same main window) on
// a project under the test's X server: started on a data folder of the
// test's own, found by its window title, driven with xdotool, saved with
// Ctrl+S and closed the way a window manager closes it.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/ChildProcess.h"
#include "startup/X11Windows.h"

namespace ostra::testing {

// The settings file the program reads from its folder under XDG_DATA_HOME.
void WriteStudioSettings(const std::filesystem::path& dataHome, const std::string& settings);

// How keys reach the program: sent to its window, or typed into it once it
// has the focus (as a user types).
enum class KeyDelivery { ToWindow, ToFocus };

class StudioWindowSession {
public:
    // Every xdotool call waits `settle` after it, for the program to take
    // the input and draw.
    explicit StudioWindowSession(std::chrono::milliseconds settle, KeyDelivery keys = KeyDelivery::ToWindow);
    ~StudioWindowSession();
    StudioWindowSession(const StudioWindowSession&) = delete;
    StudioWindowSession& operator=(const StudioWindowSession&) = delete;

    // What the program starts with besides XDG_DATA_HOME.
    Environment& ProgramEnvironment() { return environment; }
    // The program's log lands in this file (its standard error redirected
    // there by the command the test starts) rather than in its output.
    void ReadLogFrom(const std::filesystem::path& file) { logFile = file; }

    // Starts the program with XDG_DATA_HOME at dataHome and waits for the
    // window titled after the project. Fails fatally: call it under
    // ASSERT_NO_FATAL_FAILURE.
    void Start(const std::string& executable, const std::vector<std::string>& arguments,
               const std::filesystem::path& dataHome, const std::filesystem::path& project);
    // Asks the window to close until the program has ended (a question at
    // close keeps the window a moment) and expects it to end; the session
    // then holds no program, but its log stays readable. The exit status,
    // if it ended.
    std::optional<int> Close();
    // Ends the program without asking (a test that failed on the way).
    void Stop() { program.reset(); }
    bool Running() const { return program != nullptr; }

    ChildProcess& Program() { return *program; }
    unsigned long Window() const { return *window; }
    // Waits for the window to carry the title of `project` (a file name, or
    // "New Project"); whether it came. Closing then looks for that title.
    bool WaitForTitle(const std::filesystem::path& project, std::chrono::seconds timeout);
    // What the program logged so far.
    std::string Output();
    // How often the text stands in the program's log.
    size_t Occurrences(const std::string& text);

    // One xdotool command line; it must succeed.
    void XDoTool(const std::string& arguments);
    // " --window <id> ", for xdotool commands aimed at the program's window.
    std::string OnWindow() const;
    void MoveTo(int x, int y);
    // The pointer settles before the press, so the click is no drag.
    void ClickAt(int x, int y);
    // Press, a move halfway (past every threshold), the move to the end, release.
    void DragFromTo(int x0, int y0, int x1, int y1);
    void Keys(const std::string& keys);
    // Presses Ctrl+S and waits up to five seconds for the project file to be
    // written again: whether it was.
    [[nodiscard]] bool SaveWithCtrlS(const std::filesystem::path& project);

private:
    std::chrono::milliseconds settle;
    KeyDelivery keyDelivery;
    Environment environment;
    X11Windows windows;
    std::optional<std::filesystem::path> logFile;
    std::unique_ptr<ChildProcess> program;
    // What the program logged, kept when it has been closed.
    std::string closedOutput;
    std::string title;
    std::optional<unsigned long> window;
};

} // namespace ostra::testing
