#pragma once
// The texts the envelope editors share (section "EnvelopeEditor", and
// "EnvelopeEditor.Scale" for the value scale). They are defined beside their
// tables, so that every user links the tables in.
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct EnvelopeEditorTexts {
    // Tool-section titles.
    static LocalizedString SnapTool, SnapXTool, SnapYTool, SnapXYTool, SnapOffTool;
    static LocalizedString DynamicsTool, ShapeTool, TimeTool, ViewTool, EditTool;
    // Tool labels and tooltips.
    static LocalizedString PresetLabel, PresetTooltip, PresetMinLabel, PresetMinTooltip;
    static LocalizedString PresetMaxLabel, PresetMaxTooltip, DelayLabel, DelayTooltip;
    static LocalizedString ModeLabel, ModeTooltip, UnitLabel, UnitTooltip;
    static LocalizedString LoopPointLabel, LoopPointTooltip, ReleasePointLabel, ReleasePointTooltip;
    // The dynamics curves.
    static LocalizedString VelocityScaleLabel, VelocityScaleTooltip, VelocityScaleFormat;
    static LocalizedString VelocityRateLabel, VelocityRateTooltip, VelocityRateFormat;
    static LocalizedString KeyScaleLabel, KeyScaleTooltip, KeyScaleFormat;
    static LocalizedString KeyRateLabel, KeyRateTooltip, KeyRateFormat;
    static LocalizedString AftertouchScaleLabel, AftertouchScaleTooltip, AftertouchScaleFormat;
    static LocalizedString AftertouchRateLabel, AftertouchRateTooltip, AftertouchRateFormat;
    // The time ruler's marker drag and the compact form's edit button.
    static LocalizedString MouseLoopReleaseTooltip;
    static LocalizedString EditLabel, EditTooltip, ClickEditLabel;
    static const LocalizedTexts Texts;

    // The value scale.
    static LocalizedString VerticalZoomTooltip, PanTooltip;
    static const LocalizedTexts ScaleTexts;
};

} // namespace ostra
