/*
 * Finds the first wave-table set of a project and describes the editor of its first table as lines
 * of text in window pixels. The viewport line comes first, followed by one point for each frame
 * whose middle lies within the viewport's width. The positions are computed from the current zoom
 * and scroll, so they go stale when either changes.
 */
#include "WaveTableEditorScene.h"

#include <sstream>

#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "editors/instrument/wavetables/WaveTableViewport.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"

namespace ostra::gallery {

// Generators that support wave tables but return no set are passed over, and null is returned when
// none has one.
WaveTableSet* FirstWaveTableSet(const Project& project)
{
    for (const auto& instrument : project.Instruments())
        for (const auto& generator : instrument->Generators())
            if (const auto* waves = dynamic_cast<const IWaveTableGenerator*>(generator.get()))
                if (WaveTableSet* set = waves->WaveTableSet())
                    return set;
    return nullptr;
}

std::vector<std::string> DescribeWaveTableEditor(WaveTableSetEditor& setEditor)
{
    std::vector<std::string> lines;
    WaveTableEditor& editor = setEditor.Editor(0);
    const WaveTableEditor::Viewport& viewport = editor.GetViewport();
    const Rectangle area = viewport.WindowRectangle();
    std::ostringstream head;
    head << "viewport: WaveTableEditor::Viewport " << area.x << "," << area.y << " " << area.width << "x"
         << area.height << " zoom " << editor.ZoomX() << " " << editor.ZoomY() << " scroll " << editor.ScrollX()
         << " " << editor.ScrollY();
    lines.push_back(head.str());
    const WaveTable* table = editor.Table();
    // Without a table the viewport line is still returned, just with no frames after it.
    if (!table)
        return lines;
    // The index runs on through all the waves of the table, so frame 0 of the second wave follows
    // the last frame of the first.
    for (int32_t i = 0; i < table->WaveSizeTimesCount(); i++) {
        // Takes the middle between this frame's left edge and the next one's: edges at 40 and 45
        // give 42. Only this horizontal position is checked against the viewport.
        const int32_t x = (viewport.WaveTableFrameToPixelX(float(i)) + viewport.WaveTableFrameToPixelX(i + 1.0f)) / 2;
        if (x < 0 || x >= area.width)
            continue;
        const int32_t y = viewport.WaveTableValueToPixelY(float(table->Span()[size_t(i)]));
        lines.push_back("handle: frame " + std::to_string(i) + " " + std::to_string(area.x + x) + "," +
                        std::to_string(area.y + y));
    }
    return lines;
}

} // namespace ostra::gallery
