#include "controls/ToolPanel.h"
#include "editors/instrument/envelopes/CurveEnvelopeEditor.h"
#include "platform/editorsettings/CurveEnvelopeEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

void CurveEnvelopeEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<CurveEnvelopeEditorSettings>();
    CurveEditor().SetEnableSnapX(settings.SnapX);
    CurveEditor().SetEnableSnapY(settings.SnapY);
    if (ToolPanel* tools = Tools()) {
        tools->SetSectionExpanded(ShapeSection, settings.ToolShapeExpanded);
        tools->SetSectionExpanded(SnapSection, settings.ToolSnapExpanded);
        tools->SetSectionExpanded(TimeSection, settings.ToolTimeExpanded);
        tools->SetSectionExpanded(PaintSection, settings.ToolPaintExpanded);
        tools->SetSectionExpanded(DynamicsSection, settings.ToolDynamicsExpanded);
    }
}

void CurveEnvelopeEditor::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<CurveEnvelopeEditorSettings>();
    settings.SnapX = CurveEditor().EnableSnapX();
    settings.SnapY = CurveEditor().EnableSnapY();
    if (const ToolPanel* tools = Tools()) {
        settings.ToolShapeExpanded = tools->IsSectionExpanded(ShapeSection);
        settings.ToolSnapExpanded = tools->IsSectionExpanded(SnapSection);
        settings.ToolTimeExpanded = tools->IsSectionExpanded(TimeSection);
        settings.ToolPaintExpanded = tools->IsSectionExpanded(PaintSection);
        settings.ToolDynamicsExpanded = tools->IsSectionExpanded(DynamicsSection);
    }
}

} // namespace ostra
