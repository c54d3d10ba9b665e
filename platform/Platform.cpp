/*
 * Starts and stops the process-wide platform services and answers questions from the state
 * recorded on the way. Start-up probes the sound engine first, then brings up GLFW and the audio
 * back end unless this is a command-line run, and last reads the system settings. Flags note what
 * was started, so shut-down undoes just those parts, audio before GLFW.
 */
#include "platform/Platform.h"

#include <thread>

#include <GLFW/glfw3.h>

#include "ostracore/binding/OstraCore.h"
#include "platform/SoundEngineProbe.h"
#include "platform/audio/WasapiAudioStream.h"
#include "platform/os/Clipboard.h"
#include "platform/os/DataFolders.h"
#include "platform/os/DoubleClickTime.h"
#include "platform/os/FileAssociation.h"

#ifndef OSTRA_VERSION
// Used when the build doesn't define a version.
#define OSTRA_VERSION "0.0.0.0"
#endif

namespace ostra {

namespace {

constexpr const char* kProjectMimeType = "application/x-ostrastudio-project";

// Written only during start-up, read-only afterwards.
struct PlatformState {
    bool portable = false;
    bool initializedGlfw = false;
    bool coreAudioInitialized = false;
    float doubleClickTime = 0.5f;
    uint32_t clipboardFormat = 0;
    std::string version;
    std::thread::id mainThread;
};

PlatformState state;

} // namespace

AudioDeviceChangedEvent Platform::AudioDeviceChanged;

bool Platform::Initialize(bool commandLine)
{
    // Whichever thread calls Initialize counts as the main thread for IsInMainThread.
    state.mainThread = std::this_thread::get_id();
    if (!DetectRequiredDependencies())
        return false;
    // This must come before the portable check below, since it is what sets state.portable.
    if (!InitializeDesktop(commandLine))
        return false;
    if (!commandLine) {
        WasapiAudioStream::CoreAudioInitialize(&Platform::CoreAudio_DefaultDeviceChanged);
        state.coreAudioInitialized = true;
    }
    state.clipboardFormat = os::PrivateClipboardFormatId();
    state.doubleClickTime = os::SystemDoubleClickTime();
    // A portable copy registers its file type at each start, with the path the executable has at
    // that moment.
    if (state.portable)
        AssociateExtension(".osp", os::ExecutablePath().string(), "OstraStudio Project", "OstraStudio Project");
    return true;
}

void Platform::Shutdown()
{
    if (state.coreAudioInitialized)
        WasapiAudioStream::CoreAudioShutdown();
    ShutdownDesktop();
}

bool Platform::InitializeDesktop(bool commandLine)
{
    if (!commandLine) {
        if (!glfwInit()) {
            // GLFW isn't up here, so the box has no owner window; the title "Error" makes
            // MessageBox choose the error icon.
            MessageBox(nullptr, "Error initializing GLFW.", "Error", MessageBoxButtons::OK);
            return false;
        }
        state.initializedGlfw = true;
    }
    state.portable = os::IsPortableFolder(os::ExecutableFolder());
    state.version = OSTRA_VERSION;
    return true;
}

void Platform::ShutdownDesktop()
{
    if (state.initializedGlfw)
        glfwTerminate();
}

// The probe is handed a small call into the sound engine. In the default step order this happens
// before OstraCore::Initialize.
bool Platform::DetectRequiredDependencies()
{
    return ProbeSoundEngine([] { OstraCore::ValidateExpression("t", 0, 0); });
}

void Platform::AssociateExtension(const std::string& extension, const std::string& executable,
                                  const std::string& description, const std::string&)
{
    // The program identifier names a registry class elsewhere; here the MIME type plays that part.
    os::FileAssociation association{extension, executable, description, kProjectMimeType};
    os::WriteFileAssociation(association, os::UserDataFolder(), os::RunInstalledTool);
}

// Reports whether GLFW was started, not the flag itself, so it is also true before
// InitializeDesktop succeeds. Other methods use it to decide whether GLFW calls are possible.
bool Platform::IsCommandLine()
{
    return !state.initializedGlfw;
}

bool Platform::IsPortableMode()
{
    return state.portable;
}

const std::string& Platform::ApplicationVersion()
{
    return state.version;
}

float Platform::DoubleClickTime()
{
    return state.doubleClickTime;
}

bool Platform::IsInMainThread()
{
    return std::this_thread::get_id() == state.mainThread;
}

void Platform::CoreAudio_DefaultDeviceChanged()
{
    AudioDeviceChanged.Raise();
}

std::string Platform::GetClipboardFormatName(uint32_t format)
{
    // Zero is the value before start-up and is ruled out first, so an unset format doesn't match.
    return format != 0 && format == state.clipboardFormat ? os::PrivateClipboard::kFormatName : "";
}

} // namespace ostra
