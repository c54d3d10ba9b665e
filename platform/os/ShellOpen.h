#pragma once
// Hands web addresses and local files or folders to the desktop's default
// application through xdg-open. Only "https:" addresses and paths that exist
// are handed over; anything else is refused, so text from a project or a
// download can never make the opener run something of its choosing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostra::os {

using ProgramLauncher = std::function<void(const std::vector<std::string>& arguments)>;

// Replaces the program starter (tests record instead); an empty function
// restores the real one.
void SetShellLauncher(ProgramLauncher launcher);

// What xdg-open is given for the text, or nothing when it is refused.
std::optional<std::string> ShellOpenTarget(const std::string& text);

// Opens the text when it is accepted; failures are logged and swallowed.
void ShellOpen(const std::string& text);

} // namespace ostra::os
