#pragma once
// The texts of the curve envelope editor (section "CurveEnvelopeEditor").
// They are defined beside their table, so that every user links it in.
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct CurveEnvelopeEditorTexts {
    static LocalizedString EditingCurveEnvelopeLabel, PaintTool, PaintOffTool, PaintLabel, PaintTooltip;
    static LocalizedString ShapeLabel, ShapeTooltip, BaseValueLabel, BaseValueTooltip;
    static LocalizedString ScaleReleaseLabel, ScaleReleaseTooltip, SmoothLabel;
    static LocalizedString GridXLabel, GridXTooltip, SnapXLabel, SnapXTooltip, SnapYLabel, SnapYTooltip;
    static LocalizedString InterpLabel, InterpTooltip, DurationLabel, DurationTooltip;
    static LocalizedString PresetCompactLabel, PresetMinCompactLabel, PresetMaxCompactLabel, InterpCompactLabel;
    static LocalizedString GridCompactLabel, SnapXCompactLabel, SnapYCompactLabel;
    static LocalizedString CurveCopiedToast, EnterValueContext, EnterVertexValueLabel;
    static const LocalizedTexts Texts;
};

} // namespace ostra
