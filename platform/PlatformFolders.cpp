/*
 * Implements the parts of Platform that touch the file system or hand a link to the shell. Listing
 * and creating files both start from the settings folder and make the wanted folder when it is
 * missing. Creation goes through PlatformFile::FromUri, which comes back to OpenFile here for the
 * stream. A failed file operation shows in the return value: nothing, false, a null pointer or a
 * default time.
 */
#include <filesystem>

#include <fnmatch.h>

#include "platform/Platform.h"
#include "platform/os/DataFolders.h"
#include "platform/os/ShellOpen.h"

namespace ostra {

namespace fs = std::filesystem;

std::string Platform::SettingsDirectory()
{
    return os::SettingsFolderFor(IsPortableMode(), os::ExecutableFolder()).string();
}

std::optional<std::map<std::string, std::string>>
Platform::FindFilesInApplicationDirectory(const std::string& pattern, bool, const std::string& subFolder)
{
    fs::path folder = SettingsDirectory();
    if (!subFolder.empty())
        folder /= subFolder;
    // Keyed by full path with the bare name as value, so files of the same name in two subfolders
    // are both kept.
    std::map<std::string, std::string> found;
    try {
        fs::create_directories(folder);
        // The search always descends, whatever the caller asked for.
        for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
            if (!entry.is_regular_file())
                continue;
            std::string name = entry.path().filename().string();
            // The pattern is tested against the name alone, not the folders above it, and case
            // counts: "*.txt" takes "a.txt" but not "A.TXT".
            if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
                found.emplace(entry.path().string(), name);
        }
    } catch (const fs::filesystem_error&) {
        // A folder that cannot be made or read lists what was found so far.
    }
    if (found.empty())
        return std::nullopt;
    return found;
}

bool Platform::FileExists(const std::string& path)
{
    std::error_code error;
    // With the error code overload a missing path or a failed lookup gives false instead of an
    // exception.
    return fs::is_regular_file(path, error);
}

bool Platform::DeleteFile(const std::string& path)
{
    std::error_code error;
    // Removing a missing file is not an error but returns false, so true means that something was
    // really deleted.
    return fs::remove(path, error) && !error;
}

std::chrono::system_clock::time_point Platform::GetFileLastModificationTime(const std::string& path)
{
    std::error_code error;
    auto time = fs::last_write_time(path, error);
    if (error)
        return {};
    // File times run on their own clock, whose epoch may differ from the system clock's, so the
    // value is converted and not just recast.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(time));
}

std::unique_ptr<PlatformFile> Platform::OpenFile(const std::string& path, const std::string&, bool write)
{
    // Sharing modes do not exist here: other readers and writers are never locked out.
    try {
        // In, out and trunc together create a missing file, empty an existing one and let the
        // caller read back what it wrote. Without trunc, reading needs the file to exist.
        auto mode = write ? std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary
                          : std::ios::in | std::ios::binary;
        auto stream = std::make_unique<std::fstream>(path, mode);
        if (!stream->is_open())
            return nullptr;
        return std::make_unique<PlatformFile>(fs::path(path).filename().string(), path, std::move(stream));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<PlatformFile> Platform::CreateFileInApplicationDirectory(const std::string& fileName,
                                                                         const std::string& subFolder)
{
    try {
        fs::path folder = SettingsDirectory();
        if (!subFolder.empty())
            folder /= subFolder;
        fs::create_directories(folder);
        // Passing true skips the existence check, which a new file would fail.
        return PlatformFile::FromUri((folder / fileName).string(), true);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void Platform::OpenUrl(const std::string& url)
{
    try {
        os::ShellOpen(url);
    } catch (...) {
        // Opening is a convenience; nothing that goes wrong here matters to the caller.
    }
}

} // namespace ostra
