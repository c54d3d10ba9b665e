#pragma once
// The automation kind of the gallery's editor scene: the first automation
// track of the first song, and the lines that say where the editor shows it.
#include <string>
#include <vector>

namespace ostra {

class AutomationEditor;
class AutomationTrack;
class Project;

namespace gallery {

AutomationTrack* FirstAutomationTrack(const Project& project);
// "viewport: <class> <x>,<y> <w>x<h> zoom <zx> <zy> scroll <sx> <sy>", then
// "handle: vertex <i> <x>,<y>" for every vertex in view, in window pixels,
// counted across the track's instances in the order the editor draws them.
std::vector<std::string> DescribeAutomationEditor(const AutomationEditor& editor);

} // namespace gallery
} // namespace ostra
