/*
 * Runs the open, save and folder dialogs and hands the chosen files to a callback as streams. The
 * Ask functions build a filter string, call the matching Show function, open the files through
 * Platform and then run the callback. The Show functions parse the filter into a request, pass it
 * to os::RunFileDialog and tidy the answer. A save goes through a temporary file that is renamed
 * over the target at the end, so its steps must keep their order: callback, flush, dispose,
 * rename.
 */
#include "platform/dialogs/FileDialogs.h"

#include <atomic>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "platform/Platform.h"
#include "platform/dialogs/FileDialogFilter.h"
#include "platform/dialogs/FileDialogLayer.h"
#include "platform/log/Log.h"

namespace ostra {
namespace fs = std::filesystem;

namespace {

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// The chooser confirmed the name as typed; a name that only now gets its
// extension may hit another existing file, which must be confirmed too.
bool ConfirmReplaceAfterExtension(const std::string& path)
{
    // A free name needs no question, so the message box appears only when a file would be
    // replaced.
    if (!fs::exists(path))
        return true;
    MessageBoxRequest request;
    request.text = fs::path(path).filename().string() + " already exists.\nDo you want to replace it?";
    request.title = "Confirm Save As";
    request.buttons = MessageBoxButtons::YesNo;
    return os::ShowMessageBox(request) == DialogResult::Yes;
}

// A name in the target's folder that no other save uses at the same time.
std::string TemporaryPathBeside(const std::string& target)
{
    // The process id separates running programs and the counter separates saves within one, also
    // across threads. For /m/a.mid the first save of process 42 uses /m/.a.mid.saving-42-0.
    // Staying in the target's folder keeps the later rename within one file system.
    static std::atomic<unsigned> counter{0};
    const fs::path path(target);
    const std::string name = "." + path.filename().string() + ".saving-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1));
    return (path.parent_path() / name).string();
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
    // A layer may return several paths although one was asked for; only the first is kept. The
    // list is not empty here, so front() below is valid.
    if (!multiselect)
        paths->resize(1);
    lastFolder = FolderOf(paths->front());
    return paths;
}

std::optional<std::string> FileDialogs::ShowSaveFileDialog(const std::string& title, const std::string& filter,
                                                           std::string& lastFolder, const std::string& suggestedName)
{
    FileDialogRequest request{.save = true,
                              .title = title,
                              .filters = ParseFileFilter(filter),
                              .initialFolder = lastFolder,
                              .suggestedName = suggestedName};
    const auto paths = os::RunFileDialog(request);
    // Returns before lastFolder is touched, so a cancelled dialog keeps the remembered folder.
    if (!paths || paths->empty() || paths->front().empty())
        return std::nullopt;
    std::string path = paths->front();
    const std::string extension = DefaultExtension(filter);
    // Only a name without any extension is completed: "song" becomes "song.mid", while "song.v2"
    // already has one and stays as typed.
    if (!fs::path(path).has_extension() && !extension.empty()) {
        path += "." + extension;
        // Declining the replacement ends the save like a cancel; the chooser is not shown again.
        if (!ConfirmReplaceAfterExtension(path))
            return std::nullopt;
    }
    lastFolder = FolderOf(path);
    return path;
}

// Unlike the other two dialogs, this one leaves the folder argument unchanged, so a caller that
// wants to remember the choice must store it.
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
    // Borrowed pointers in the order of the chosen paths. A file that failed to open keeps its
    // place as null, so the callback must test each one.
    std::vector<PlatformFile*> views;
    for (const std::string& path : *paths) {
        files.push_back(Platform::OpenFile(path, fs::path(path).filename().string(), false));
        views.push_back(files.back().get());
    }
    if (callback)
        callback(views);
}

bool FileDialogs::AskSaveFileAsync(const std::string& title, const std::string& suggestedFilename,
                                   const std::vector<std::string>& extensions,
                                   const std::vector<std::string>& descriptions, bool /*flag*/,
                                   std::string& lastFolder, const SaveCallback& callback)
{
    const std::string filter = BuildSaveFileFilter(extensions, descriptions);
    const auto path = ShowSaveFileDialog(title, filter, lastFolder, suggestedFilename);
    if (!path)
        return false;
    // The caller writes into a temporary file beside the target, which
    // replaces the target only once the caller reports success, so a failed
    // or interrupted save leaves the previous file as it was.
    const std::string displayName = fs::path(*path).filename().string();
    const std::string temporary = TemporaryPathBeside(*path);
    std::unique_ptr<PlatformFile> file = Platform::OpenFile(temporary, displayName, true);
    if (!file || !file->Stream) {
        Log::LogMessage(LogSeverity::Warning, "Cannot write a file in the folder of " + *path);
        return false;
    }
    // The callback sees the final path and name, not those of the temporary file.
    file->Uri = *path;
    file->DisplayName = displayName;
    bool written = false;
    try {
        // A missing callback counts as a failed write, so the target stays untouched.
        written = callback && callback(*file);
    } catch (...) {
        // The file is closed before it is removed. The error_code form keeps a failed removal from
        // throwing in place of the callback's own exception.
        file->Dispose();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    if (written) {
        // Buffered data may fail only when flushed, for example on a full disk, so the stream is
        // tested after the flush and before the target is replaced.
        file->Stream->flush();
        written = bool(*file->Stream);
    }
    // Closes the file before the rename, so that the complete file is what takes the target's
    // name.
    file->Dispose();
    std::error_code error;
    if (written)
        fs::rename(temporary, *path, error);
    // Reached when the callback or flush failed, or when the rename did. Only the rename failure
    // is logged here; in both cases the temporary file is removed.
    if (!written || error) {
        if (written)
            Log::LogMessage(LogSeverity::Error, "Cannot replace " + *path + ": " + error.message());
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace ostra
