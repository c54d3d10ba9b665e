/*
 * Locates the running executable and chooses where per-user data goes. SettingsFolderFor takes the
 * portable flag as an argument and does not look for the marker file itself, so IsPortableFolder
 * has to be asked first.
 */
#include "platform/os/DataFolders.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace ostra::os {

namespace {

std::filesystem::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; the password database comes next and the root folder last.
    if (home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

} // namespace

std::filesystem::path ExecutablePath()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    // A failed lookup gives an empty path instead of an exception, and ExecutableFolder is then
    // empty too.
    return error ? std::filesystem::path() : path;
}

std::filesystem::path ExecutableFolder()
{
    return ExecutablePath().parent_path();
}

std::filesystem::path UserDataFolder()
{
    // Relative values are invalid by the XDG rules and are ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/')
        return dataHome;
    return HomeFolder() / ".local" / "share";
}

bool IsPortableFolder(const std::filesystem::path& executableFolder)
{
    std::error_code error;
    // An error during the check counts as not portable.
    return std::filesystem::exists(executableFolder / "Portable.txt", error);
}

std::filesystem::path SettingsFolderFor(bool portable, const std::filesystem::path& executableFolder)
{
    return portable ? executableFolder : UserDataFolder() / "OstraStudio";
}

} // namespace ostra::os
