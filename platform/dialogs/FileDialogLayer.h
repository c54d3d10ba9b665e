#pragma once
// The system file chooser behind the open and save questions. On the
// desktop it is the desktop's own chooser shown through zenity; tests
// replace it with a scripted layer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/FileDialogFilter.h"

namespace ostra {

struct FileDialogRequest {
    bool save = false;
    bool folder = false; // choose a folder instead of a file
    std::string title;
    std::vector<FileFilterEntry> filters;
    std::string initialFolder;
    bool multiselect = false;
    // The file name a save dialog starts with, without folder.
    std::string suggestedName = {};
};

// The chosen full paths, or nothing when the user cancelled.
using FileDialogLayer = std::function<std::optional<std::vector<std::string>>(const FileDialogRequest&)>;

namespace os {

// Replaces the dialog layer; an empty function restores the desktop one.
void SetFileDialogLayer(FileDialogLayer layer);
std::optional<std::vector<std::string>> RunFileDialog(const FileDialogRequest& request);

// The zenity argument vector for a request (the program name first). Every
// text is one argument of its own, so no title or folder can change the command.
std::vector<std::string> ZenityFileArguments(const FileDialogRequest& request);
// Zenity prints one chosen path per line.
std::vector<std::string> ZenityChosenPaths(const std::string& output);

} // namespace os
} // namespace ostra
