#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"

#include "controls/ToolPanel.h"
#include "platform/editorsettings/SequenceEnvelopeEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

void SequenceEnvelopeEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<SequenceEnvelopeEditorSettings>();
    snapY = settings.SnapY;
    if (ToolPanel* tools = Tools()) {
        tools->SetSectionExpanded(ShapeSection, settings.ToolShapeExpanded);
        tools->SetSectionExpanded(SnapSection, settings.ToolSnapExpanded);
        tools->SetSectionExpanded(TimeSection, settings.ToolTimeExpanded);
        tools->SetSectionExpanded(PaintSection, settings.ToolPaintExpanded);
        tools->SetSectionExpanded(DynamicsSection, settings.ToolDynamicsExpanded);
        tools->SetSectionExpanded(DisplaySection, settings.ToolDisplayExpanded);
    }
}

void SequenceEnvelopeEditor::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<SequenceEnvelopeEditorSettings>();
    settings.SnapY = snapY;
    if (const ToolPanel* tools = Tools()) {
        settings.ToolShapeExpanded = tools->IsSectionExpanded(ShapeSection);
        settings.ToolSnapExpanded = tools->IsSectionExpanded(SnapSection);
        settings.ToolTimeExpanded = tools->IsSectionExpanded(TimeSection);
        settings.ToolPaintExpanded = tools->IsSectionExpanded(PaintSection);
        settings.ToolDynamicsExpanded = tools->IsSectionExpanded(DynamicsSection);
        settings.ToolDisplayExpanded = tools->IsSectionExpanded(DisplaySection);
    }
}

} // namespace ostra
