/*
 * Finds the automation track that the gallery scene opens and turns the state of its editor into
 * text lines. The lines start with the viewport's place, zoom and scroll, followed by one line for
 * each vertex in view. Positions are computed relative to the viewport and then moved to window
 * pixels.
 */
#include "AutomationEditorScene.h"

#include <sstream>

#include "editors/instrument/automation/AutomationEditor.h"
#include "editors/instrument/automation/AutomationViewport.h"
#include "model/project/Project.h"
#include "model/song/AutomationPattern.h"
#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/song/Song.h"

namespace ostra::gallery {

// Looks only at the first song, in channel and then track order, and returns null when it finds
// none.
AutomationTrack* FirstAutomationTrack(const Project& project)
{
    if (project.Songs().empty())
        return nullptr;
    for (const auto& channel : project.Songs().front()->Channels())
        for (const auto& track : channel->Tracks())
            if (AutomationTrack* automation = track->AsAutomation())
                return automation;
    return nullptr;
}

std::vector<std::string> DescribeAutomationEditor(const AutomationEditor& editor)
{
    std::vector<std::string> lines;
    const AutomationEditor::Viewport& viewport = editor.GetViewport();
    const Rectangle area = viewport.WindowRectangle();
    std::ostringstream head;
    head << "viewport: Viewport " << area.x << "," << area.y << " " << area.width << "x" << area.height << " zoom "
         << editor.ZoomX() << " " << editor.ZoomY() << " scroll " << editor.ScrollX() << " " << editor.ScrollY();
    lines.push_back(head.str());
    const AutomationTrack* track = editor.Track();
    if (!track)
        return lines;
    int index = 0;
    for (int32_t i = 0; i < int32_t(track->PatternInstances().size()); i++) {
        const auto* pattern = static_cast<const AutomationPattern*>(track->PatternInstances()[size_t(i)].Pattern);
        const int32_t start = track->GetPatternInstanceStartTick(i);
        const int32_t length = track->GetPatternInstanceLengthInTick(i);
        for (const AutomationVertex& v : pattern->Vertices()) {
            // An instance may be shorter than its pattern. The break relies on vertices being in
            // tick order, and those cut off get no number.
            if (v.Tick >= length)
                break;
            const int x = int(viewport.TickToPixelX(start + v.Tick, true));
            const int y = int(viewport.ParameterValueToPixelY(v.Value));
            if (x >= 0 && x < area.width && y >= 0 && y < area.height)
                lines.push_back("handle: vertex " + std::to_string(index) + " " + std::to_string(area.x + x) + "," +
                                std::to_string(area.y + y));
            // Vertices out of view are counted too, so a vertex keeps its number while the editor
            // scrolls.
            index++;
        }
    }
    return lines;
}

} // namespace ostra::gallery
