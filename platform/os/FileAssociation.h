#pragma once
// Per-user file association on the free desktops: a .desktop entry that
// opens the files with the executable and a shared-mime-info type that
// recognises them by their extension.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ostra::os {

struct FileAssociation {
    std::string extension;   // with its dot, e.g. ".osp"
    std::string executable;  // full path of the program that opens the files
    std::string description; // e.g. "OstraStudio Project"
    std::string mimeType;    // e.g. "application/x-ostrastudio-project"
};

struct FileAssociationChanges {
    bool desktopEntry = false;
    bool mimeType = false;
    bool Any() const { return desktopEntry || mimeType; }
};

// Runs a desktop database refresh tool; the real one starts it by argument vector.
using DatabaseRefresher = std::function<void(const std::vector<std::string>& arguments)>;

// The contents of the two files.
std::string DesktopEntryText(const FileAssociation& association);
std::string MimePackageText(const FileAssociation& association);

// Quotes a path as one argument of a .desktop Exec key.
std::string DesktopExecArgument(const std::string& path);

// Writes both files under the data folder, each only when its contents
// differ, and refreshes the desktop databases when one changed. Errors leave
// the rest undone and are not reported further.
FileAssociationChanges WriteFileAssociation(const FileAssociation& association,
                                            const std::filesystem::path& dataFolder,
                                            const DatabaseRefresher& refresh);

// Starts the program when it is installed, waits for it and ignores its result.
void RunInstalledTool(const std::vector<std::string>& arguments);

} // namespace ostra::os
