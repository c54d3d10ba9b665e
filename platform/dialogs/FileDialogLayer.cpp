/*
 * Answers a file dialog request from one of three sources: a layer set by the program, a dialog
 * script from the environment, or the zenity chooser. For zenity the request becomes an argument
 * vector, and the printed output is split back into paths. The replaceable layer is shared state
 * behind a mutex. Cancelling and failing to show a chooser both come back as nullopt.
 */
#include "platform/dialogs/FileDialogLayer.h"

#include <algorithm>
#include <mutex>

#include "platform/log/Log.h"
#include "platform/os/DialogScript.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProcessLauncher.h"

namespace ostra::os {
namespace {

// A local static is built on first use, so the mutex and the layer are ready even for a caller
// that runs during static initialisation.
std::mutex& LayerMutex()
{
    static std::mutex mutex;
    return mutex;
}

FileDialogLayer& CustomLayer()
{
    static FileDialogLayer layer;
    return layer;
}

std::string ZenityFilter(const FileFilterEntry& entry)
{
    std::string patterns;
    for (const std::string& pattern : entry.patterns)
        patterns += (patterns.empty() ? "" : " ") + pattern;
    return entry.label + " | " + patterns;
}

std::optional<std::vector<std::string>> DesktopFileDialog(const FileDialogRequest& request)
{
    if (!HasDisplay() || !FindProgramOnPath("zenity")) {
        Log::LogMessage(LogSeverity::Warning, "No file chooser is available (zenity is missing or there is no display).");
        return std::nullopt;
    }
    const ProgramResult result = RunProgram(ZenityFileArguments(request), true);
    if (!result.started) {
        Log::LogMessage(LogSeverity::Warning, "The file chooser could not be started.");
        return std::nullopt;
    }
    // Any non-zero status, the user's cancel included, counts as no choice and is not logged.
    if (result.exitStatus != 0)
        return std::nullopt;
    std::vector<std::string> paths = ZenityChosenPaths(result.output);
    if (paths.empty())
        return std::nullopt;
    return paths;
}

} // namespace

void SetFileDialogLayer(FileDialogLayer layer)
{
    std::lock_guard lock(LayerMutex());
    CustomLayer() = std::move(layer);
}

std::optional<std::vector<std::string>> RunFileDialog(const FileDialogRequest& request)
{
    // The layer is copied under the lock and called after its release, so it may itself set a
    // layer or open another dialog without deadlock.
    FileDialogLayer layer;
    {
        std::lock_guard lock(LayerMutex());
        layer = CustomLayer();
    }
    if (layer)
        return layer(request);
    if (DialogScript* script = DialogScript::FromEnvironment())
        return script->AnswerFileDialog(request.save, request.title);
    return DesktopFileDialog(request);
}

std::vector<std::string> ZenityFileArguments(const FileDialogRequest& request)
{
    std::vector<std::string> arguments{"zenity", "--file-selection", "--title=" + request.title};
    if (request.folder)
        arguments.push_back("--directory");
    if (request.save) {
        arguments.push_back("--save");
        arguments.push_back("--confirm-overwrite");
    }
    // A save has one target, so multiselect is ignored there. The newline separator is what
    // ZenityChosenPaths splits at.
    if (request.multiselect && !request.save) {
        arguments.push_back("--multiple");
        arguments.push_back("--separator=\n");
    }
    // A suggested name is a plain name: a folder in it would move the save.
    std::string name = request.save ? request.suggestedName : std::string();
    std::replace(name.begin(), name.end(), '/', '_');
    if (!request.initialFolder.empty() || !name.empty()) {
        std::string folder = request.initialFolder;
        // The slash marks the folder as a folder: /music and a.mid join to /music/a.mid, and
        // without a name /music/ opens the folder itself.
        if (!folder.empty() && folder.back() != '/')
            folder.push_back('/');
        arguments.push_back("--filename=" + folder + name);
    }
    for (const FileFilterEntry& entry : request.filters)
        arguments.push_back("--file-filter=" + ZenityFilter(entry));
    return arguments;
}

// Empty lines are skipped and a last line without a newline still counts: "a\n\nb" gives a and b.
std::vector<std::string> ZenityChosenPaths(const std::string& output)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        if (end > start)
            paths.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

} // namespace ostra::os
