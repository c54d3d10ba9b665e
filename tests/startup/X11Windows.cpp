/*
 * Searches the root window's direct children for one whose title and process id both match,
 * polling until a deadline, and can then send that window a close message. The searches and the
 * message share the connection opened in the constructor, so Connected() must hold before either
 * is used.
 */
#include "startup/X11Windows.h"

#include <cstring>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ostra::testing {

namespace {

std::optional<long> WindowPid(Display* display, Window window)
{
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining,
                           &data) != Success || !data)
        return std::nullopt;
    std::optional<long> pid;
    // Xlib returns format-32 properties as an array of long, even where long has 64 bits, hence
    // the cast to long and not to a 32-bit type.
    if (count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    XFree(data);
    return pid;
}

bool HasTitle(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// Windows of other programs on the shared display come and go while we look
// at them; Xlib's default handler would end the test process on such an error.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

X11Windows::X11Windows() : display(nullptr)
{
    // The handler applies to the whole process, not just this connection, and the destructor
    // leaves it installed.
    XSetErrorHandler(IgnoreXErrors);
    // Many tests share one virtual display; a connection refused while the
    // server is busy accepting others is retried for a few seconds.
    for (int attempt = 0; attempt < 50 && !display; ++attempt) {
        display = XOpenDisplay(nullptr);
        if (!display)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

X11Windows::~X11Windows()
{
    if (display)
        XCloseDisplay(display);
}

std::optional<unsigned long> X11Windows::FindWindow(const char* title, pid_t owner)
{
    Window root = DefaultRootWindow(display), parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<unsigned long> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        // The title is compared first, so the process id is requested only for windows that match
        // it. A window without a readable id yields nullopt, which never equals owner.
        if (HasTitle(display, children[i], title) && WindowPid(display, children[i]) == owner)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<unsigned long> X11Windows::WaitForWindow(const char* title, pid_t owner,
                                                       std::chrono::milliseconds timeout)
{
    // The steady clock keeps the deadline independent of changes to the system time. A zero or
    // negative timeout returns nullopt without a single search.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto window = FindWindow(title, owner))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

void X11Windows::RequestClose(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the message; without the flush it could sit in the client's buffer.
    // Nothing here waits for the window to close, so it may still exist on return.
    XFlush(display);
}

} // namespace ostra::testing
