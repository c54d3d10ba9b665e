#pragma once
// The open and save questions of the program. They run synchronously: the
// callback has run when the call returns, and a cancelled dialog calls nothing.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/PlatformFile.h"

namespace ostra {

class FileDialogs {
public:
    // Elements are null for files that could not be opened; the files are
    // closed when the callback returns.
    using OpenCallback = std::function<void(std::span<PlatformFile* const> files)>;
    // Returns true when the caller wrote the file successfully; on false the
    // file is deleted.
    using SaveCallback = std::function<bool(PlatformFile& file)>;

    static void AskOpenFileAsync(const std::string& title, const std::vector<std::string>& extensions,
                                 const std::vector<std::string>& descriptions, const std::string& allFilesDescriptions,
                                 bool multiselect, bool persistent, std::string& lastFolder,
                                 const OpenCallback& callback);
    // True once the written file has replaced the target.
    static bool AskSaveFileAsync(const std::string& title, const std::string& suggestedFilename,
                                 const std::vector<std::string>& extensions,
                                 const std::vector<std::string>& descriptions, bool flag, std::string& lastFolder,
                                 const SaveCallback& callback);

    // The dialogs themselves; `lastFolder` becomes the folder of the (first) chosen path.
    static std::optional<std::vector<std::string>> ShowOpenFileDialog(const std::string& title,
                                                                      const std::string& filter,
                                                                      std::string& lastFolder, bool multiselect);
    static std::optional<std::string> ShowSaveFileDialog(const std::string& title, const std::string& filter,
                                                         std::string& lastFolder,
                                                         const std::string& suggestedName = {});
    static std::optional<std::string> ShowBrowseFolderDialog(const std::string& title, std::string& startFolder);
};

} // namespace ostra
