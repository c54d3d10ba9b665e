// The set editor's settings (which tool sections are open) and its view
// state: the set and table references, then an optional section with each
// table editor's selection, scroll and zoom and the paint mode.
#include "app/OstraStudio.h"
#include "controls/ToolPanel.h"
#include "editors/instrument/OptionalViewSection.h"
#include "editors/instrument/wavetables/WaveTableEditor.h"
#include "editors/instrument/wavetables/WaveTableSetEditor.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/WaveTableSet.h"
#include "platform/editorsettings/WaveTableSetEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

// Needs the finished tool panel, so the constructor calls it last.
void WaveTableSetEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<WaveTableSetEditorSettings>();
    tools->SetSectionExpanded(SetSection, settings.ToolSetExpanded);
    tools->SetSectionExpanded(PaintSection, settings.ToolPaintExpanded);
    tools->SetSectionExpanded(TableSection, settings.ToolTable0Expanded);
    tools->SetSectionExpanded(ResampleSection, settings.ToolTable0ResampleExpanded);
    // Expanding or collapsing sections changes the panel's height, so it is fitted again.
    ResizeToolPanel();
}

void WaveTableSetEditor::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<WaveTableSetEditorSettings>();
    settings.ToolSetExpanded = tools->IsSectionExpanded(SetSection);
    settings.ToolPaintExpanded = tools->IsSectionExpanded(PaintSection);
    settings.ToolTable0Expanded = tools->IsSectionExpanded(TableSection);
    settings.ToolTable0ResampleExpanded = tools->IsSectionExpanded(ResampleSection);
}

void WaveTableSetEditor::Serialize(ProjectBuffer& buffer, bool serializeFullAppState)
{
    const bool reading = buffer.IsReading();
    // Writes a null reference when the project's lookup by id no longer returns this very object.
    if (!reading && set && OstraStudio::StaticProject && OstraStudio::StaticProject->FindWaveTableSet(set->Id()) != set)
        set = nullptr;
    buffer.Serialize(set);
    // The table references come before the optional section because reading a selection sizes its
    // bits to the bound table.
    editors[0]->Serialize(buffer);
    editors[1]->Serialize(buffer);
    bool readState = false;
    if (OptionalViewSectionPresent(buffer) && buffer.BeginOptionalSection(serializeFullAppState)) {
        editors[0]->SerializeAppState(buffer);
        // The second editor takes part even without a table; it then writes a word count of -1, so
        // the layout of the section stays the same.
        editors[1]->SerializeAppState(buffer);
        buffer.Serialize(scaleMode);
        buffer.EndOptionalSection();
        // Stays false when the buffer carries no view state, so that keepView is passed as true
        // only after a view was really read.
        readState = reading;
    }
    if (reading)
        StartEditWaveTableSet(set, readState);
}

} // namespace ostra
