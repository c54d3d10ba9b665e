/*
 * Converts between lists of extensions and the single filter string that the dialogs take. The
 * build functions write a label and a pattern list for each entry, and ParseFileFilter splits the
 * string at the same separators to get them back. A "|" inside a description would therefore shift
 * the pairing of all later parts.
 */
#include "platform/dialogs/FileDialogFilter.h"

namespace ostra {
namespace {

std::string Entry(const std::string& description, const std::string& patterns)
{
    return description + " (" + patterns + ")|" + patterns;
}

// Turns mid and wav into "*.mid;*.wav"; an empty list gives an empty string.
std::string Patterns(const std::vector<std::string>& extensions)
{
    std::string patterns;
    for (const std::string& extension : extensions)
        patterns += (patterns.empty() ? "*." : ";*.") + extension;
    return patterns;
}

// Empty pieces are kept, so "a||b" gives three, because ParseFileFilter pairs labels with patterns
// by position.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

} // namespace

std::string BuildOpenFileFilter(const std::vector<std::string>& extensions,
                                const std::vector<std::string>& descriptions,
                                const std::string& allFilesDescription)
{
    std::vector<std::string> entries;
    if (!allFilesDescription.empty() && !extensions.empty())
        entries.push_back(Entry(allFilesDescription, Patterns(extensions)));
    for (size_t i = 0; i < extensions.size(); ++i) {
        // An extension without a description still gets its entry, with a label that starts at the
        // space before the bracket.
        const std::string description = i < descriptions.size() ? descriptions[i] : std::string();
        entries.push_back(Entry(description, "*." + extensions[i]));
    }
    std::string filter;
    for (const std::string& entry : entries)
        filter += (filter.empty() ? "" : "|") + entry;
    return filter;
}

std::string BuildSaveFileFilter(const std::vector<std::string>& extensions,
                                const std::vector<std::string>& descriptions)
{
    // The empty description suppresses the combined entry, so each entry stands for one extension.
    return BuildOpenFileFilter(extensions, descriptions, {});
}

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter)
{
    std::vector<FileFilterEntry> entries;
    if (filter.empty())
        return entries;
    const std::vector<std::string> parts = Split(filter, '|');
    // A trailing label without a pattern part is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], Split(parts[i + 1], ';')});
    return entries;
}

std::string DefaultExtension(const std::string& filter)
{
    // With entries for mid and then wav this gives "wav", the last one listed.
    return filter.size() >= 3 ? filter.substr(filter.size() - 3) : std::string();
}

} // namespace ostra
