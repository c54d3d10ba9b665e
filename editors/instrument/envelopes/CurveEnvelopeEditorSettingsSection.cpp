/*
 * Carries the snap switches and the state of the tool sections between the editor and its
 * settings. Loading and storing use the same table, so a section is restored from the field it was
 * stored in.
 */
#include "editors/instrument/envelopes/CurveEnvelopeEditor.h"
#include "editors/instrument/envelopes/ToolSectionSettings.h"
#include "platform/editorsettings/CurveEnvelopeEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {

using E = CurveEnvelopeEditor;
using S = CurveEnvelopeEditorSettings;

// A section left out of this table is neither restored nor stored.
constexpr ToolSectionSetting<S> ToolSectionSettings[] = {
    {E::ShapeSection, &S::ToolShapeExpanded},
    {E::SnapSection, &S::ToolSnapExpanded},
    {E::TimeSection, &S::ToolTimeExpanded},
    {E::PaintSection, &S::ToolPaintExpanded},
    {E::DynamicsSection, &S::ToolDynamicsExpanded},
};

} // namespace

void CurveEnvelopeEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<S>();
    CurveEditor().SetEnableSnapX(settings.SnapX);
    CurveEditor().SetEnableSnapY(settings.SnapY);
    RestoreToolSections(Tools(), settings, ToolSectionSettings);
}

void CurveEnvelopeEditor::SaveSettings()
{
    // Taken as a mutable reference, because the assignments below write into it.
    auto& settings = Settings::GetCustomEditorSettings<S>();
    settings.SnapX = CurveEditor().EnableSnapX();
    settings.SnapY = CurveEditor().EnableSnapY();
    StoreToolSections(Tools(), settings, ToolSectionSettings);
}

} // namespace ostra
