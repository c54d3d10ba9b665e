#pragma once
// The sample and sample-map kinds of the gallery's editor scene: the first
// sample and the first sample map of the project, and the lines that say
// where their editors show them.
#include <string>
#include <vector>

namespace ostra {

class Project;
class Sample;
class SampleEditor;
class SampleMap;
class SampleMapEditor;

namespace gallery {

Sample* FirstSample(const Project& project);
SampleMap* FirstSampleMap(const Project& project);
// "viewport: SampleEditor::Viewport <x>,<y> <w>x<h> zoom <zx> <zy> scroll <sx> <sy>"
// for each channel shown, then "handle: trim <0|1|2> <x>,<y>" for the trim
// start, trim end and loop point in view, at the middle of the ruler, then
// "control: <class> <caption> <x>,<y> <w>x<h>" for the tool panel's controls.
std::vector<std::string> DescribeSampleEditor(const SampleEditor& editor);
// The viewport line, then "handle: key <note> <x>,<y>" at the middle of each
// row in view, then the tool panel's controls.
std::vector<std::string> DescribeSampleMapEditor(const SampleMapEditor& editor);

} // namespace gallery
} // namespace ostra
