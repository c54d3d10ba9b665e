/*
 * Turns a piece of text into a checked target and starts xdg-open on it. ShellOpenTarget does the
 * checking without launching anything, and ShellOpen passes its result as one argument to the
 * installed launcher, or to the real starter when none is installed. A refusal or a failed start
 * of xdg-open ends in a line on standard error, not in an error for the caller.
 */
#include "platform/os/ShellOpen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "platform/os/ProcessLauncher.h"

namespace ostra::os {

namespace {

ProgramLauncher& InstalledLauncher()
{
    static ProgramLauncher launcher;
    return launcher;
}

bool StartsWithHttpsScheme(const std::string& text)
{
    static const std::string scheme = "https:";
    // The bare scheme is refused, so at least one character must follow the colon; this also keeps
    // std::equal within the text.
    if (text.size() <= scheme.size())
        return false;
    // The text is lower-cased for the comparison, so "HTTPS:" matches as well.
    return std::equal(scheme.begin(), scheme.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool HasControlCharacters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
}

void LaunchWithXdgOpen(const std::vector<std::string>& arguments)
{
    if (!StartProgram(arguments))
        std::cerr << "Could not start xdg-open for " << arguments.back() << std::endl;
}

} // namespace

void SetShellLauncher(ProgramLauncher launcher)
{
    InstalledLauncher() = std::move(launcher);
}

std::optional<std::string> ShellOpenTarget(const std::string& text)
{
    // Control characters are ruled out first, so the test covers addresses and paths alike.
    if (text.empty() || HasControlCharacters(text))
        return std::nullopt;
    if (StartsWithHttpsScheme(text))
        return text;
    std::error_code error;
    if (!std::filesystem::exists(text, error))
        return std::nullopt;
    // An absolute path never starts with "-", so xdg-open cannot take it for an option.
    auto absolute = std::filesystem::absolute(text, error);
    if (error)
        return std::nullopt;
    return absolute.lexically_normal().string();
}

void ShellOpen(const std::string& text)
{
    auto target = ShellOpenTarget(text);
    if (!target) {
        std::cerr << "Not opening \"" << (HasControlCharacters(text) ? std::string("(unprintable)") : text)
                  << "\": only https addresses and existing files or folders are opened." << std::endl;
        return;
    }
    std::vector<std::string> arguments{"xdg-open", *target};
    const ProgramLauncher& launcher = InstalledLauncher();
    if (launcher)
        launcher(arguments);
    else
        LaunchWithXdgOpen(arguments);
}

} // namespace ostra::os
