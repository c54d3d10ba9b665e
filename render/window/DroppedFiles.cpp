/*
 * Decides what a set of dropped paths means from their extensions alone. DroppedFileExtension
 * normalises each one, and ClassifyDroppedFiles compares it with the project type, the MIDI type
 * and the caller's list, in that order, so the entries of that list must be lower-case and without
 * a dot.
 */
#include "render/window/DroppedFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ostra {

std::string DroppedFileExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension.empty()) {
        // A bare ".wav" counts as a name with an extension here.
        const std::string name = std::filesystem::path(path).filename().string();
        if (!name.empty() && name.front() == '.')
            extension = name;
    }
    // An extension of dots alone, as in "take.", is erased completely.
    extension.erase(0, extension.find_first_not_of('.') == std::string::npos ? extension.size()
                                                                             : extension.find_first_not_of('.'));
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

DroppedFiles ClassifyDroppedFiles(std::span<const std::string> paths, std::span<const std::string> sampleExtensions)
{
    std::string project;
    std::string midiFile;
    DroppedFiles result;
    for (const std::string& path : paths) {
        const std::string extension = DroppedFileExtension(path);
        if (extension == "osp")
            project = path;
        else if (extension == "mid")
            midiFile = path;
        else if (std::find(sampleExtensions.begin(), sampleExtensions.end(), extension) != sampleExtensions.end())
            result.samples.push_back(path);
    }
    // A project wins over a MIDI file whatever their order: a.wav, c.osp and b.mid give c.osp and
    // no samples.
    result.fileToOpen = !project.empty() ? project : midiFile;
    if (!result.fileToOpen.empty())
        result.samples.clear();
    return result;
}

} // namespace ostra
