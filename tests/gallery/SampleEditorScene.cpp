/*
 * Finds the first sample or sample map of a project and describes the editor showing it as lines
 * of text in window pixels. Each description starts with the viewports, goes on with the points
 * that can be dragged or clicked, and ends with the visible parameter controls of the tool panel.
 * Points outside the viewport are left out, so a missing line means the point is not in view.
 * Nothing is stored between calls: the lines hold for the editor's scroll, zoom and layout at the
 * time of the call, and have to be asked for again after a change.
 */
#include "SampleEditorScene.h"

#include <cmath>
#include <sstream>

#include "Gallery.h"
#include "controls/ToolPanel.h"
#include "controls/parameters/ParameterControlBase.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "editors/instrument/samples/SampleEditorViewport.h"
#include "editors/instrument/samples/SampleMapEditor.h"
#include "editors/instrument/samples/SampleMapEditorViewport.h"
#include "model/instruments/Generator.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"

namespace ostra::gallery {

namespace {

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A rectangle at 10,50 that is 1260 wide and 640 high becomes "10,50 1260x640".
std::string Box(const Rectangle& r) { return At(r.x, r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height); }

std::string ViewportLine(const char* name, const Rectangle& area, float zoomX, float zoomY, int scrollX, int scrollY)
{
    // A stream writes a zoom of 1.0 as "1", where std::to_string would give "1.000000".
    std::ostringstream line;
    line << "viewport: " << name << " " << Box(area) << " zoom " << zoomX << " " << zoomY << " scroll " << scrollX
         << " " << scrollY;
    return line.str();
}

// Controls that are hidden, or that ParameterControlClassName has no name for, add no line.
// Neither does an editor without a tool panel.
void AddControls(const ToolPanel* tools, std::vector<std::string>& lines)
{
    if (!tools)
        return;
    std::vector<ParameterControlBase*> controls;
    tools->GetAllControlsOfType(controls, true);
    for (const ParameterControlBase* control : controls)
        if (control->VisibleAndParents())
            if (const char* name = ParameterControlClassName(*control))
                lines.push_back("control: " + std::string(name) + " " + control->Text() + " " +
                                Box(control->WindowRectangle()));
}

// The trim start, trim end and loop point, in the order of the viewport's handle kinds.
void AddTrimHandles(const SampleEditor& editor, std::vector<std::string>& lines)
{
    // Without source data of at least one sample there is no waveform to place a handle on.
    const Sample* sample = editor.EditedSample();
    if (!sample || !sample->SourceData() || sample->SourceData()->NumSamples() <= 0)
        return;
    const SampleEditor::Viewport& viewport = editor.GetViewport(0);
    const Rectangle area = viewport.WindowRectangle();
    const Rectangle ruler = editor.GetTimeline().WindowRectangle();
    // With trimming off both ends become -1, the same mark a negative loop point gives. The loop
    // below skips such entries but keeps the numbering, so a loop point alone is still written as
    // "trim 2".
    const int32_t positions[] = {sample->HasTrimEnabled() ? sample->TrimMin() : -1,
                                 sample->HasTrimEnabled() ? sample->TrimMax() : -1, sample->LoopPoint()};
    for (int kind = 0; kind < 3; kind++) {
        if (positions[kind] < 0)
            continue;
        // The pixel is relative to the viewport, so it is checked against the width before the
        // viewport's left edge is added. With an edge at 100 and a width of 800, pixel 250 gives
        // 350 and pixel 800 is left out. The height comes from the timeline instead, where the
        // handles are taken hold of.
        const int x = int(std::lround(viewport.WaveformSampleToPixelX(positions[kind], true)));
        if (x < 0 || x >= area.width)
            continue;
        lines.push_back("handle: trim " + std::to_string(kind) + " " + At(area.x + x, ruler.y + ruler.height / 2));
    }
}

} // namespace

Sample* FirstSample(const Project& project)
{
    return project.Samples().empty() ? nullptr : project.Samples().front().get();
}

// Goes through the instruments and their generators in project order. A generator that could hold
// a map but has none does not end the search.
SampleMap* FirstSampleMap(const Project& project)
{
    for (const auto& instrument : project.Instruments())
        for (const auto& generator : instrument->Generators())
            if (const auto* owner = dynamic_cast<const ISampleMapGenerator*>(generator.get()))
                if (SampleMap* map = owner->SampleMap())
                    return map;
    return nullptr;
}

std::vector<std::string> DescribeSampleEditor(const SampleEditor& editor)
{
    std::vector<std::string> lines;
    // Both channel viewports are asked, and one that is not visible gives no line.
    for (int channel = 0; channel < 2; channel++) {
        const SampleEditor::Viewport& viewport = editor.GetViewport(channel);
        if (viewport.Visible())
            lines.push_back(ViewportLine("SampleEditor::Viewport", viewport.WindowRectangle(), editor.ZoomX(),
                                         editor.ZoomY(), editor.ScrollX(), editor.ScrollY()));
    }
    AddTrimHandles(editor, lines);
    AddControls(editor.Tools(), lines);
    return lines;
}

std::vector<std::string> DescribeSampleMapEditor(const SampleMapEditor& editor)
{
    std::vector<std::string> lines;
    const SampleMapEditor::Viewport& viewport = editor.GetViewport();
    const Rectangle area = viewport.WindowRectangle();
    // The horizontal zoom is written as a constant 1, which keeps the line in the same form as the
    // sample editor's.
    lines.push_back(ViewportLine("SampleMapEditor::Viewport", area, 1.0f, editor.ZoomY(), editor.ScrollX(),
                                 editor.ScrollY()));
    // Both end keys are included, and rows scrolled out of the viewport are dropped by the height
    // check.
    for (int32_t key = SampleMap::MinKey; key <= SampleMap::MaxKey; key++) {
        const int y = int(std::lround(viewport.NoteValueToPixelY(key, true, true)));
        if (y >= 0 && y < area.height)
            lines.push_back("handle: key " + std::to_string(key) + " " + At(area.x + area.width / 2, area.y + y));
    }
    AddControls(editor.Tools(), lines);
    return lines;
}

} // namespace ostra::gallery
