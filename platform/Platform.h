#pragma once
// The platform layer: start-up state of the process and every service of the
// operating system the program uses outside the window and the audio stream.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AudioDeviceChangedEvent.h"
#include "platform/PlatformFile.h"
#include "platform/os/MessageBox.h"

struct GLFWwindow;

namespace ostra {

class Platform {
public:
    // Start-up and shut-down.
    static bool Initialize(bool commandLine);
    static void Shutdown();
    static bool InitializeDesktop(bool commandLine);
    static void ShutdownDesktop();
    static bool DetectRequiredDependencies();
    static void AssociateExtension(const std::string& extension, const std::string& executable,
                                   const std::string& description, const std::string& progId);

    // Where the missing-component question sends the user.
    static constexpr const char* kInstallHelpUrl = "https://ostrastudio.org/help/install";

    // State fixed at start-up.
    static bool IsCommandLine();
    static bool IsPortableMode();
    static const std::string& ApplicationVersion();
    static float DoubleClickTime();
    static bool IsInMainThread();

    // Folders and files.
    static std::string SettingsDirectory();
    static std::optional<std::map<std::string, std::string>>
    FindFilesInApplicationDirectory(const std::string& pattern, bool recurse, const std::string& subFolder);
    static bool FileExists(const std::string& path);
    static bool DeleteFile(const std::string& path);
    static std::chrono::system_clock::time_point GetFileLastModificationTime(const std::string& path);
    static std::string GetFilePathFromUri(const std::string& uri) { return uri; }
    static bool IsFileInApplicationDirectory(const std::string&) { return true; }
    static void EnsureStorageInitializedAsync(const std::function<void()>& callback) { callback(); }
    static std::unique_ptr<PlatformFile> OpenFile(const std::string& path, const std::string& displayName, bool write);
    static std::unique_ptr<PlatformFile> CreateFileInApplicationDirectory(const std::string& fileName,
                                                                          const std::string& subFolder);
    static void OpenUrl(const std::string& url);

    // Message boxes and sounds. The owner may be null.
    static DialogResult MessageBox(GLFWwindow* owner, const std::string& text, const std::string& title,
                                   MessageBoxButtons buttons);
    static void MessageBoxAsync(GLFWwindow* owner, const std::string& text, const std::string& title,
                                MessageBoxButtons buttons, const std::function<void(DialogResult)>& callback);
    // Only platforms that cannot show a box at once need this.
    static void DelayedMessageBoxAsync(const std::string&, const std::string&, MessageBoxButtons,
                                       const std::function<void(DialogResult)>&) {}
    static bool MessageBeep(uint32_t type);
    static bool Beep() { return MessageBeep(0); }

    // Clipboard: the private blob format and plain text. Empty bytes clear the
    // private clipboard.
    static void SetClipboardData(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> GetClipboardData(size_t maximumSize);
    static std::optional<std::string> GetClipboardString();
    static void SetClipboardString(const std::string& text);
    static void ClearClipboardString() { SetClipboardString(""); }
    static std::string GetClipboardFormatName(uint32_t format);
    static void EmptyClipboard();

    // Keyboard, cursor, screen, clock.
    static int GetKeyScancode(int key);
    static std::optional<std::string> KeyToString(int key);
    static std::optional<std::string> ScancodeToString(int scancode);
    static int GetCursorSize();
    static std::pair<int, int> GetScreenResolution();
    static int GetPixelDensity() { return 96; }
    static double TimeSeconds();

    // Audio back end.
    static AudioDeviceChangedEvent AudioDeviceChanged;
    static void CoreAudio_DefaultDeviceChanged();
    static int AudioDeviceSampleRate() { return 48000; }
    static int GetOutputAudioSampleSampleRate() { return 48000; }
    static std::vector<std::string> GetAvailableAudioAPIs() { return {"WASAPI"}; }

    // Language, threads, console.
    static std::string GetSystemLanguage();
    static void InvokeOnMainThread(const std::function<void()>& action) { action(); }
    // A program started from a terminal already writes to it.
    static bool AttachConsole(int) { return false; }
    static bool InitializeConsole() { return AttachConsole(-1); }
    static void ShutdownConsole() {}

    // Services of other kinds of platform; nothing to do on the desktop.
    static void VibrateTick() {}
    static void VibrateClick() {}
    static void ForceScreenOn(bool) {}
    static void AcquireGLContext() {}
    static std::optional<std::string> GetShareFilename() { return std::nullopt; }
    static bool CanExportToVideo() { return false; }
    static void ZeroMemory(void* address, size_t byteCount);
};

} // namespace ostra
