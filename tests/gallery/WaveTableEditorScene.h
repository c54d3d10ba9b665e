#pragma once
// The wave-table kind of the gallery's editor scene: the first wave-table
// set of the project, and the lines that say where the editor shows it.
#include <string>
#include <vector>

namespace ostra {

class Project;
class WaveTableSet;
class WaveTableSetEditor;

namespace gallery {

WaveTableSet* FirstWaveTableSet(const Project& project);
// "viewport: <class> <x>,<y> <w>x<h> zoom <zx> <zy> scroll <sx> <sy>", then
// "handle: frame <i> <x>,<y>" for every frame in view: the middle of the
// frame's bar top, in window pixels.
std::vector<std::string> DescribeWaveTableEditor(WaveTableSetEditor& editor);

} // namespace gallery
} // namespace ostra
