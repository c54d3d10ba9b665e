#pragma once
// Where the program finds itself and keeps its per-user data.
#include <filesystem>

namespace ostra::os {

// Folder of the running executable.
std::filesystem::path ExecutableFolder();
// Full path of the running executable.
std::filesystem::path ExecutablePath();

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path UserDataFolder();

// A "Portable.txt" next to the executable keeps all settings beside it.
bool IsPortableFolder(const std::filesystem::path& executableFolder);

// The settings folder: the executable's folder in portable mode, else the
// user's data folder joined with "OstraStudio".
std::filesystem::path SettingsFolderFor(bool portable, const std::filesystem::path& executableFolder);

} // namespace ostra::os
