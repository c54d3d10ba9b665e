/*
 * Defines the static texts of the curve envelope editor and the table that ties each of them to a
 * key. The table holds the addresses of the strings, so a text filled through the table is the
 * same object that the controls read with Value(). A new text needs a declaration in the header, a
 * definition here and a table entry.
 */
#include "editors/instrument/envelopes/CurveEnvelopeEditorTexts.h"

namespace ostra {

// Statics of one source file are initialized in the order of their definitions, so placing the
// strings above the table means they are constructed before Texts is.
LocalizedString CurveEnvelopeEditorTexts::EditingCurveEnvelopeLabel;
LocalizedString CurveEnvelopeEditorTexts::PaintTool;
LocalizedString CurveEnvelopeEditorTexts::PaintOffTool;
LocalizedString CurveEnvelopeEditorTexts::PaintLabel;
LocalizedString CurveEnvelopeEditorTexts::PaintTooltip;
LocalizedString CurveEnvelopeEditorTexts::ShapeLabel;
LocalizedString CurveEnvelopeEditorTexts::ShapeTooltip;
LocalizedString CurveEnvelopeEditorTexts::BaseValueLabel;
LocalizedString CurveEnvelopeEditorTexts::BaseValueTooltip;
LocalizedString CurveEnvelopeEditorTexts::ScaleReleaseLabel;
LocalizedString CurveEnvelopeEditorTexts::ScaleReleaseTooltip;
LocalizedString CurveEnvelopeEditorTexts::SmoothLabel;
LocalizedString CurveEnvelopeEditorTexts::GridXLabel;
LocalizedString CurveEnvelopeEditorTexts::GridXTooltip;
LocalizedString CurveEnvelopeEditorTexts::SnapXLabel;
LocalizedString CurveEnvelopeEditorTexts::SnapXTooltip;
LocalizedString CurveEnvelopeEditorTexts::SnapYLabel;
LocalizedString CurveEnvelopeEditorTexts::SnapYTooltip;
LocalizedString CurveEnvelopeEditorTexts::InterpLabel;
LocalizedString CurveEnvelopeEditorTexts::InterpTooltip;
LocalizedString CurveEnvelopeEditorTexts::DurationLabel;
LocalizedString CurveEnvelopeEditorTexts::DurationTooltip;
// The compact labels are passed to ControlLabel together with a full label. The three preset ones
// pair with labels from EnvelopeEditorTexts, the others with labels defined here, such as
// SnapXCompactLabel with SnapXLabel.
LocalizedString CurveEnvelopeEditorTexts::PresetCompactLabel;
LocalizedString CurveEnvelopeEditorTexts::PresetMinCompactLabel;
LocalizedString CurveEnvelopeEditorTexts::PresetMaxCompactLabel;
LocalizedString CurveEnvelopeEditorTexts::InterpCompactLabel;
LocalizedString CurveEnvelopeEditorTexts::GridCompactLabel;
LocalizedString CurveEnvelopeEditorTexts::SnapXCompactLabel;
LocalizedString CurveEnvelopeEditorTexts::SnapYCompactLabel;
LocalizedString CurveEnvelopeEditorTexts::CurveCopiedToast;
LocalizedString CurveEnvelopeEditorTexts::EnterValueContext;
LocalizedString CurveEnvelopeEditorTexts::EnterVertexValueLabel;

// Each key is spelled like its member. The keys are plain strings, so the compiler accepts a
// misspelt key or a forgotten entry, while a renamed member stops the build.
const LocalizedTexts CurveEnvelopeEditorTexts::Texts{
    "CurveEnvelopeEditor",
    {{"EditingCurveEnvelopeLabel", &EditingCurveEnvelopeLabel},
     {"PaintTool", &PaintTool},
     {"PaintOffTool", &PaintOffTool},
     {"PaintLabel", &PaintLabel},
     {"PaintTooltip", &PaintTooltip},
     {"ShapeLabel", &ShapeLabel},
     {"ShapeTooltip", &ShapeTooltip},
     {"BaseValueLabel", &BaseValueLabel},
     {"BaseValueTooltip", &BaseValueTooltip},
     {"ScaleReleaseLabel", &ScaleReleaseLabel},
     {"ScaleReleaseTooltip", &ScaleReleaseTooltip},
     {"SmoothLabel", &SmoothLabel},
     {"GridXLabel", &GridXLabel},
     {"GridXTooltip", &GridXTooltip},
     {"SnapXLabel", &SnapXLabel},
     {"SnapXTooltip", &SnapXTooltip},
     {"SnapYLabel", &SnapYLabel},
     {"SnapYTooltip", &SnapYTooltip},
     {"InterpLabel", &InterpLabel},
     {"InterpTooltip", &InterpTooltip},
     {"DurationLabel", &DurationLabel},
     {"DurationTooltip", &DurationTooltip},
     {"PresetCompactLabel", &PresetCompactLabel},
     {"PresetMinCompactLabel", &PresetMinCompactLabel},
     {"PresetMaxCompactLabel", &PresetMaxCompactLabel},
     {"InterpCompactLabel", &InterpCompactLabel},
     {"GridCompactLabel", &GridCompactLabel},
     {"SnapXCompactLabel", &SnapXCompactLabel},
     {"SnapYCompactLabel", &SnapYCompactLabel},
     {"CurveCopiedToast", &CurveCopiedToast},
     {"EnterValueContext", &EnterValueContext},
     {"EnterVertexValueLabel", &EnterVertexValueLabel}}};

} // namespace ostra
