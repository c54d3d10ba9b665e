/*
 * Implements the desktop side of message boxes, clipboard, keyboard names and screen queries on
 * top of GLFW and the os helpers. Clipboard, key and monitor calls first ask
 * Platform::IsCommandLine, because GLFW isn't running in that mode; they then return an empty
 * result or do nothing. Plain text and the private clipboard share the same two text functions.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include <GLFW/glfw3.h>

#include "platform/Platform.h"
#include "platform/os/AlertSound.h"
#include "platform/os/Clipboard.h"
#include "platform/os/CursorSize.h"
#include "platform/os/NativeWindow.h"
#include "platform/os/SystemLanguage.h"

namespace ostra {

namespace {

std::string LowerCase(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> SystemClipboardText()
{
    if (Platform::IsCommandLine())
        return std::nullopt;
    const char* text = glfwGetClipboardString(nullptr);
    // GLFW owns the returned text and may free it at the next clipboard call, so it is copied at
    // once. Null, such as when the clipboard holds no text, becomes nullopt.
    return text ? std::optional<std::string>(text) : std::nullopt;
}

void SetSystemClipboardText(const std::string& text)
{
    if (!Platform::IsCommandLine())
        glfwSetClipboardString(nullptr, text.c_str());
}

// Created on first use and shared by SetClipboardData and GetClipboardData. The availability check
// is a function, so it can be asked again after GLFW starts.
os::PrivateClipboard& ProcessClipboard()
{
    // Without GLFW there is no system clipboard, only this process's copy.
    static os::PrivateClipboard clipboard(
        os::ClipboardText{SystemClipboardText, SetSystemClipboardText, [] { return !Platform::IsCommandLine(); }});
    return clipboard;
}

} // namespace

DialogResult Platform::MessageBox(GLFWwindow* owner, const std::string& text, const std::string& title,
                                  MessageBoxButtons buttons)
{
    MessageBoxRequest request;
    request.text = text;
    request.title = title;
    request.buttons = buttons;
    // Matches the word in any letter case and position, so "Export Error" gets the error icon too.
    request.errorIcon = LowerCase(title).find("error") != std::string::npos;
    // Without an owner window to block, the box is made task modal instead.
    request.taskModal = owner == nullptr;
    request.ownerWindowId = owner ? os::NativeWindowId(owner) : 0;
    return os::ShowMessageBox(request);
}

void Platform::MessageBoxAsync(GLFWwindow* owner, const std::string& text, const std::string& title,
                               MessageBoxButtons buttons, const std::function<void(DialogResult)>& callback)
{
    // The box is shown synchronously, so the callback runs on the calling thread before this
    // method returns.
    DialogResult result = MessageBox(owner, text, title, buttons);
    if (callback)
        callback(result);
}

bool Platform::MessageBeep(uint32_t)
{
    return os::PlayAlertSound();
}

void Platform::SetClipboardData(const std::vector<uint8_t>& bytes)
{
    ProcessClipboard().Set(bytes);
}

std::optional<std::vector<uint8_t>> Platform::GetClipboardData(size_t maximumSize)
{
    return ProcessClipboard().Get(maximumSize);
}

std::optional<std::string> Platform::GetClipboardString()
{
    return SystemClipboardText();
}

void Platform::SetClipboardString(const std::string& text)
{
    SetSystemClipboardText(text);
}

// Clears the text clipboard; the private one is cleared by passing empty bytes to
// SetClipboardData.
void Platform::EmptyClipboard()
{
    SetSystemClipboardText("");
}

int Platform::GetKeyScancode(int key)
{
    if (IsCommandLine() || key == GLFW_KEY_UNKNOWN)
        return -1;
    return glfwGetKeyScancode(key);
}

std::optional<std::string> Platform::KeyToString(int key)
{
    // GLFW ignores the scancode when a key is given, and returns null for keys without a printable
    // name.
    const char* name = IsCommandLine() ? nullptr : glfwGetKeyName(key, 0);
    return name ? std::optional<std::string>(name) : std::nullopt;
}

std::optional<std::string> Platform::ScancodeToString(int scancode)
{
    // GLFW_KEY_UNKNOWN makes GLFW look the name up by scancode.
    const char* name = IsCommandLine() ? nullptr : glfwGetKeyName(GLFW_KEY_UNKNOWN, scancode);
    return name ? std::optional<std::string>(name) : std::nullopt;
}

int Platform::GetCursorSize()
{
    return os::SystemCursorSize();
}

// Gives the primary monitor's current video mode, or (0, 0) without GLFW or a monitor, so callers
// must handle zero sizes.
std::pair<int, int> Platform::GetScreenResolution()
{
    GLFWmonitor* monitor = IsCommandLine() ? nullptr : glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode ? std::pair(mode->width, mode->height) : std::pair(0, 0);
}

// Counts from GLFW's start, so it suits measuring intervals, not calendar time.
double Platform::TimeSeconds()
{
    return glfwGetTime();
}

std::string Platform::GetSystemLanguage()
{
    return os::SystemLanguageCode();
}

void Platform::ZeroMemory(void* address, size_t byteCount)
{
    std::memset(address, 0, byteCount);
}

} // namespace ostra
