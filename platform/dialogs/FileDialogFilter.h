#pragma once
// The filter list of the file dialogs: entries "Label (*.a;*.b)|*.a;*.b"
// joined by "|".
#include <string>
#include <vector>

namespace ostra {

struct ExtensionDescriptionPair {
    std::string Description;
    std::string Extension;
};

struct FileFilterEntry {
    std::string label;                 // "MIDI Files (*.mid)"
    std::vector<std::string> patterns; // "*.mid"
};

// Extensions are given without the dot; descriptions are parallel to them.
// A non-empty `allFilesDescription` adds a first entry matching every extension.
std::string BuildOpenFileFilter(const std::vector<std::string>& extensions,
                                const std::vector<std::string>& descriptions,
                                const std::string& allFilesDescription);
std::string BuildSaveFileFilter(const std::vector<std::string>& extensions,
                                const std::vector<std::string>& descriptions);

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// The extension the save dialog appends to a typed name without one: the
// last three characters of the filter (every extension of the program has three).
std::string DefaultExtension(const std::string& filter);

} // namespace ostra
