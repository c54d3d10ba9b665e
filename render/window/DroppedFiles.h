#pragma once
// Sorting the files dropped onto the window: one project (".osp") or else one
// MIDI file (".mid") to open, otherwise the sample files to import.
#include <span>
#include <string>
#include <vector>

namespace ostra {

struct DroppedFiles {
    std::string fileToOpen; // empty when none
    std::vector<std::string> samples; // only used when there is no file to open
};

// Lower-cased, without the leading dots: "Song.OSP" gives "osp".
std::string DroppedFileExtension(const std::string& path);

// Later projects and MIDI files replace earlier ones; sample extensions must
// match exactly (after lower-casing); anything else is ignored.
DroppedFiles ClassifyDroppedFiles(std::span<const std::string> paths, std::span<const std::string> sampleExtensions);

} // namespace ostra
