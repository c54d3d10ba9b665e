/*
 * Reads options from args_ and writes to the console. An option starts with a dash, is matched
 * without regard to case and carries its value after the last colon, as in "-size:64". HasOption
 * needs the whole name, while the ParseOption overloads use FindOption, which takes the first
 * option beginning with the name. An absent option or colon gives the caller's default, and a
 * malformed number throws std::invalid_argument.
 */
#include "platform/log/CommandLineInterface.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "platform/Platform.h"
#include "platform/Utils.h"

namespace ostra {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Text of nothing but white space has no first character to keep and gives an empty string.
// Otherwise the last search is sure to succeed.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A lone "-" does not count as an option, since no name follows it.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

int ParseInteger(const std::string& text, int base)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus, so "+12" needs its sign skipped. In base 16 a
    // leading plus stays malformed.
    if (base == 10 && begin != end && *begin == '+')
        ++begin;
    const auto [ptr, error] = std::from_chars(begin, end, value, base);
    // The error covers empty text and values that do not fit an int. The end test catches
    // leftovers: "12px" stops at the p, and hexadecimal "0x1F" stops at the x.
    if (error != std::errc() || ptr != end || begin == end)
        throw std::invalid_argument("Malformed number in option: " + text);
    return value;
}

// The flag tells "-name:" with an empty value from "-name" with none; only the latter leads to the
// default.
std::string AfterLastColon(const std::string& argument, bool& found)
{
    const size_t colon = argument.rfind(':');
    found = colon != std::string::npos;
    return found ? argument.substr(colon + 1) : std::string();
}

} // namespace

void CommandLineInterface::LogMessage(const std::string& text) { std::cout << "    " << text << std::endl; }

void CommandLineInterface::InitializeConsole()
{
    Platform::AttachConsole(-1);
    std::cout << std::endl;
}

void CommandLineInterface::ShutdownConsole() { Platform::ShutdownConsole(); }

void CommandLineInterface::DisplayHelp()
{
    Platform::AttachConsole(-1);
    const std::string& full = Platform::ApplicationVersion();
    std::string version = full;
    // Only a version with a dot is split; one without is printed whole.
    if (full.find('.') != std::string::npos) {
        int lastNumber = 0;
        version = Utils::SplitVersionNumber(full, lastNumber);
    }
    std::cout << std::endl << "OstraStudio " << version << " Command-Line Usage" << std::endl;
    Platform::ShutdownConsole();
}

// Only the argument is lowered, so the name must be given in lower case. "-Help" matches "help",
// but "-help:1" does not.
bool CommandLineInterface::HasOption(const std::string& name) const
{
    return std::any_of(args_.begin(), args_.end(),
                       [&](const std::string& a) { return IsOption(a) && Lower(a.substr(1)) == name; });
}

// The name must be lower case here too. Lowering works on a copy, so the value keeps its case. The
// pointer leads into args_ and holds only while that list is unchanged.
const std::string* CommandLineInterface::FindOption(const std::string& name) const
{
    for (const std::string& argument : args_) {
        if (IsOption(argument) && Lower(argument.substr(1)).starts_with(name))
            return &argument;
    }
    return nullptr;
}

std::string CommandLineInterface::ParseOption(const std::string& name, const std::string& defaultValue) const
{
    const std::string* argument = FindOption(name);
    if (!argument)
        return defaultValue;
    bool found = false;
    std::string value = AfterLastColon(*argument, found);
    return found ? value : defaultValue;
}

int CommandLineInterface::ParseOption(const std::string& name, int defaultValue, bool hexadecimal) const
{
    const std::string* argument = FindOption(name);
    if (!argument)
        return defaultValue;
    bool found = false;
    const std::string value = AfterLastColon(*argument, found);
    // Trimming lets spaces surround the number, but "-size:" with nothing after the colon throws
    // rather than giving the default.
    return found ? ParseInteger(Trimmed(value), hexadecimal ? 16 : 10) : defaultValue;
}

std::vector<int> CommandLineInterface::ParseOption(const std::string& name,
                                                   const std::vector<int>& defaultValue) const
{
    const std::string* argument = FindOption(name);
    if (!argument)
        return defaultValue;
    bool found = false;
    const std::string value = AfterLastColon(*argument, found);
    if (!found)
        return defaultValue;
    std::vector<int> values;
    size_t start = 0;
    // For "1,,3" start goes 0, 2, 3, 5: the empty piece is skipped and the result is 1 and 3. An
    // empty value gives an empty list, not the default.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos)
            comma = value.size();
        if (comma > start)
            values.push_back(ParseInteger(Trimmed(value.substr(start, comma - start)), 10));
        start = comma + 1;
    }
    return values;
}

// The expected extension must be lower case with its dot, because only the path's side is lowered:
// "Out.PNG" passes for ".png". A path without an extension compares as empty text.
bool CommandLineInterface::ValidateExtension(const std::string& path, const std::string& expectedExtension) const
{
    const std::string actual = Trimmed(Lower(std::filesystem::path(path).extension().string()));
    if (actual == expectedExtension)
        return true;
    std::cout << "Invalid extension for output file, expected " << expectedExtension << ", got " << actual
              << ". Use -help or -? for help." << std::endl;
    return false;
}

} // namespace ostra
