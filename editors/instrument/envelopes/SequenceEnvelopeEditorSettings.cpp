/*
 * Carries the value snap and the open state of the tool sections between the editor and its stored
 * settings. Loading and saving use the same table, so the two can't disagree about which field
 * belongs to a section.
 */
#include "editors/instrument/envelopes/SequenceEnvelopeEditor.h"

#include "editors/instrument/envelopes/ToolSectionSettings.h"
#include "platform/editorsettings/SequenceEnvelopeEditorSettings.h"
#include "platform/settings/Settings.h"

namespace ostra {

namespace {

using E = SequenceEnvelopeEditor;
using S = SequenceEnvelopeEditorSettings;

// A new tool section needs a row here, or its open state is neither stored nor restored.
constexpr ToolSectionSetting<S> ToolSectionSettings[] = {
    {E::ShapeSection, &S::ToolShapeExpanded},
    {E::SnapSection, &S::ToolSnapExpanded},
    {E::TimeSection, &S::ToolTimeExpanded},
    {E::PaintSection, &S::ToolPaintExpanded},
    {E::DynamicsSection, &S::ToolDynamicsExpanded},
    {E::DisplaySection, &S::ToolDisplayExpanded},
};

} // namespace

void SequenceEnvelopeEditor::LoadSettings()
{
    const auto& settings = Settings::GetCustomEditorSettings<S>();
    snapY = settings.SnapY;
    RestoreToolSections(Tools(), settings, ToolSectionSettings);
}

void SequenceEnvelopeEditor::SaveSettings()
{
    auto& settings = Settings::GetCustomEditorSettings<S>();
    settings.SnapY = snapY;
    StoreToolSections(Tools(), settings, ToolSectionSettings);
}

} // namespace ostra
