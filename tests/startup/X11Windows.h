#pragma once
// Finds a test child's top-level window on the X display and asks it to close
// the way a window manager would, with a WM_DELETE_WINDOW message.
#include <chrono>
#include <optional>

#include <sys/types.h>

struct _XDisplay;

namespace ostra::testing {

class X11Windows {
public:
    X11Windows();
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool Connected() const { return display != nullptr; }

    // The window titled `title` that belongs to the process, once it appears.
    std::optional<unsigned long> WaitForWindow(const char* title, pid_t owner, std::chrono::milliseconds timeout);
    void RequestClose(unsigned long window);

private:
    std::optional<unsigned long> FindWindow(const char* title, pid_t owner);

    ::_XDisplay* display = nullptr;
};

} // namespace ostra::testing
