#include "platform/dialogs/FileDialogs.h"

#include <filesystem>
#include <memory>

#include "platform/Platform.h"
#include "platform/dialogs/FileDialogFilter.h"
#include "platform/dialogs/FileDialogLayer.h"

namespace ostra {
namespace fs = std::filesystem;

namespace {

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// The chooser confirmed the name as typed; a name that only now gets its
// extension may hit another existing file, which must be confirmed too.
bool ConfirmReplaceAfterExtension(const std::string& path)
{
    if (!fs::exists(path))
        return true;
    MessageBoxRequest request;
    request.text = fs::path(path).filename().string() + " already exists.\nDo you want to replace it?";
    request.title = "Confirm Save As";
    request.buttons = MessageBoxButtons::YesNo;
    return os::ShowMessageBox(request) == DialogResult::Yes;
}

} // namespace

std::optional<std::vector<std::string>> FileDialogs::ShowOpenFileDialog(const std::string& title,
                                                                       const std::string& filter,
                                                                       std::string& lastFolder, bool multiselect)
{
    FileDialogRequest request{.title = title,
                              .filters = ParseFileFilter(filter),
                              .initialFolder = lastFolder,
                              .multiselect = multiselect};
    auto paths = os::RunFileDialog(request);
    if (!paths || paths->empty())
        return std::nullopt;
    if (!multiselect)
        paths->resize(1);
    lastFolder = FolderOf(paths->front());
    return paths;
}

std::optional<std::string> FileDialogs::ShowSaveFileDialog(const std::string& title, const std::string& filter,
                                                           std::string& lastFolder)
{
    FileDialogRequest request{.save = true,
                              .title = title,
                              .filters = ParseFileFilter(filter),
                              .initialFolder = lastFolder};
    const auto paths = os::RunFileDialog(request);
    if (!paths || paths->empty() || paths->front().empty())
        return std::nullopt;
    std::string path = paths->front();
    const std::string extension = DefaultExtension(filter);
    if (!fs::path(path).has_extension() && !extension.empty()) {
        path += "." + extension;
        if (!ConfirmReplaceAfterExtension(path))
            return std::nullopt;
    }
    lastFolder = FolderOf(path);
    return path;
}

std::optional<std::string> FileDialogs::ShowBrowseFolderDialog(const std::string& title, std::string& startFolder)
{
    FileDialogRequest request{.folder = true, .title = title, .filters = {}, .initialFolder = startFolder};
    const auto paths = os::RunFileDialog(request);
    if (!paths || paths->empty() || paths->front().empty())
        return std::nullopt;
    return paths->front();
}

void FileDialogs::AskOpenFileAsync(const std::string& title, const std::vector<std::string>& extensions,
                                   const std::vector<std::string>& descriptions,
                                   const std::string& allFilesDescriptions, bool multiselect, bool /*persistent*/,
                                   std::string& lastFolder, const OpenCallback& callback)
{
    const std::string filter = BuildOpenFileFilter(extensions, descriptions, allFilesDescriptions);
    const auto paths = ShowOpenFileDialog(title, filter, lastFolder, multiselect);
    if (!paths)
        return;
    // The streams are valid only while the callback runs.
    std::vector<std::unique_ptr<PlatformFile>> files;
    std::vector<PlatformFile*> views;
    for (const std::string& path : *paths) {
        files.push_back(Platform::OpenFile(path, fs::path(path).filename().string(), false));
        views.push_back(files.back().get());
    }
    if (callback)
        callback(views);
}

void FileDialogs::AskSaveFileAsync(const std::string& title, const std::string& /*suggestedFilename*/,
                                   const std::vector<std::string>& extensions,
                                   const std::vector<std::string>& descriptions, bool /*flag*/,
                                   std::string& lastFolder, const SaveCallback& callback)
{
    const std::string filter = BuildSaveFileFilter(extensions, descriptions);
    const auto path = ShowSaveFileDialog(title, filter, lastFolder);
    if (!path)
        return;
    std::unique_ptr<PlatformFile> file = Platform::OpenFile(*path, fs::path(*path).filename().string(), true);
    if (!file || !file->Stream)
        return;
    bool written = false;
    try {
        written = callback && callback(*file);
    } catch (...) {
        // A half-written file is worth nothing; leave no file behind.
        file->Dispose();
        std::error_code ignored;
        fs::remove(*path, ignored);
        throw;
    }
    file->Dispose();
    if (!written) {
        std::error_code ignored;
        fs::remove(*path, ignored);
    }
}

} // namespace ostra
