// The sample editor's settings and its view state in undo snapshots.
#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "editors/instrument/OptionalViewSection.h"
#include "editors/instrument/samples/SampleEditor.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/Sample.h"
#include "platform/editorsettings/SampleEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

// Needs the tool panel to exist. The panel is resized afterwards because opening or closing
// sections changes the height it needs.
void SampleEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<SampleEditorSettings>();
    tools->SetSectionExpanded(SampleSection, settings.ToolSampleExpanded);
    tools->SetSectionExpanded(SourceSection, settings.ToolSourceExpanded);
    tools->SetSectionExpanded(TargetSection, settings.ToolTargetExpanded);
    ResizeToolPanel();
}

void SampleEditor::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<SampleEditorSettings>();
    settings.ToolSampleExpanded = tools->IsSectionExpanded(SampleSection);
    settings.ToolSourceExpanded = tools->IsSectionExpanded(SourceSection);
    settings.ToolTargetExpanded = tools->IsSectionExpanded(TargetSection);
}

// One routine both writes and reads, so the order of the Serialize calls is the stored format and
// must stay the same for both directions.
void SampleEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    const bool reading = buffer.IsReading();
    // A sample its project no longer finds is dropped before writing, and -1 is stored in place of
    // its id.
    if (!reading && sample && !IsValidSample())
        sample = nullptr;
    int32_t sampleId = sample ? sample->Id() : -1;
    buffer.Serialize(sampleId, true);
    Sample* loaded = nullptr;
    if (reading) {
        // The buffer's own project comes first, so the id is resolved in the project being
        // restored; the application's project is the fallback.
        Project* project = buffer.Project() ? buffer.Project() : OstraStudio::StaticProject;
        loaded = project && sampleId >= 0 ? project->FindSample(sampleId) : nullptr;
    }
    int32_t scrollX = ScrollX(), scrollY = ScrollY();
    float storedZoomX = zoomX, storedZoomY = zoomY;
    // Without the view section the sample pointer alone is restored: tools, layout and zoom are
    // not touched here.
    if (!OptionalViewSectionPresent(buffer) || !buffer.BeginOptionalSection(serializeFullAppState)) {
        if (reading)
            sample = loaded;
        return;
    }
    buffer.Serialize(scrollX);
    buffer.Serialize(scrollY);
    buffer.Serialize(storedZoomX);
    buffer.Serialize(storedZoomY);
    buffer.EndOptionalSection();
    if (!reading)
        return;
    // The stored view replaces the best fit that starting the edit applies.
    StartEditSample(loaded);
    // Both zooms are assigned before either setter runs, so SetZoomX does not work with the best
    // fit value of the other axis. Scrolling follows, since the zoom determines how far the view
    // can scroll.
    zoomX = storedZoomX;
    zoomY = storedZoomY;
    SetZoomX(zoomX);
    SetZoomY(zoomY);
    SetScrollX(scrollX);
    SetScrollY(scrollY);
}

} // namespace ostra
