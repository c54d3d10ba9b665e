/*
 * Defines the shared texts of the envelope editors and the two tables that tie each one to a key.
 * A table row holds a key and the address of a static string, so a text is found by its name in a
 * section and read by the editors through the member. Adding a text takes a declaration in the
 * header, a definition here and a row in one of the tables. A text without a row still compiles
 * and links, but neither table then knows it. The definitions stand before the tables, so within
 * this file they are initialized no later than the tables that point to them.
 */
#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"

namespace ostra {

using T = EnvelopeEditorTexts;

// AddSnapToolSection uses this as the title of its section, whether snapping is on or off; only
// the image changes there.
LocalizedString T::SnapTool;
LocalizedString T::SnapXTool;
LocalizedString T::SnapYTool;
LocalizedString T::SnapXYTool;
LocalizedString T::SnapOffTool;
// This and the next two title the dynamics, shape and time sections. The tool panel's title
// callbacks keep a reference to the string and call Value when asked, so the objects must outlive
// the panel, which static storage ensures.
LocalizedString T::DynamicsTool;
LocalizedString T::ShapeTool;
LocalizedString T::TimeTool;
LocalizedString T::ViewTool;
LocalizedString T::EditTool;
// The preset texts come in three label and tooltip pairs: a plain one, one for the minimum and one
// for the maximum.
LocalizedString T::PresetLabel;
LocalizedString T::PresetTooltip;
LocalizedString T::PresetMinLabel;
LocalizedString T::PresetMinTooltip;
LocalizedString T::PresetMaxLabel;
LocalizedString T::PresetMaxTooltip;
LocalizedString T::DelayLabel;
LocalizedString T::DelayTooltip;
LocalizedString T::ModeLabel;
LocalizedString T::ModeTooltip;
LocalizedString T::UnitLabel;
LocalizedString T::UnitTooltip;
LocalizedString T::LoopPointLabel;
LocalizedString T::LoopPointTooltip;
LocalizedString T::ReleasePointLabel;
LocalizedString T::ReleasePointTooltip;
// From here each curve has three texts, a label, a tooltip and a format. Velocity, key and
// aftertouch each have a scale and a rate, which makes six such groups.
LocalizedString T::VelocityScaleLabel;
LocalizedString T::VelocityScaleTooltip;
LocalizedString T::VelocityScaleFormat;
LocalizedString T::VelocityRateLabel;
LocalizedString T::VelocityRateTooltip;
LocalizedString T::VelocityRateFormat;
LocalizedString T::KeyScaleLabel;
LocalizedString T::KeyScaleTooltip;
LocalizedString T::KeyScaleFormat;
LocalizedString T::KeyRateLabel;
LocalizedString T::KeyRateTooltip;
LocalizedString T::KeyRateFormat;
LocalizedString T::AftertouchScaleLabel;
LocalizedString T::AftertouchScaleTooltip;
LocalizedString T::AftertouchScaleFormat;
LocalizedString T::AftertouchRateLabel;
LocalizedString T::AftertouchRateTooltip;
LocalizedString T::AftertouchRateFormat;
// UpdateTimelineTooltip puts the mouse gesture in front of this text, so the text itself should
// describe only the action.
LocalizedString T::MouseLoopReleaseTooltip;
LocalizedString T::EditLabel;
LocalizedString T::EditTooltip;
LocalizedString T::ClickEditLabel;
// This and the next text are joined into the value scale's tooltip by HookRulers, each after its
// own mouse gesture. Their rows are in ScaleTexts, not in the main table.
LocalizedString T::VerticalZoomTooltip;
LocalizedString T::PanTooltip;

// Each key repeats the name of its member. The compiler checks the member but not the string, so a
// mistyped key or a row that points to the wrong member shows up only when the texts are looked
// up. When a member is renamed, its key has to be considered separately.
const LocalizedTexts EnvelopeEditorTexts::Texts{"EnvelopeEditor",
                                                {{"SnapTool", &T::SnapTool},
                                                 {"SnapXTool", &T::SnapXTool},
                                                 {"SnapYTool", &T::SnapYTool},
                                                 {"SnapXYTool", &T::SnapXYTool},
                                                 {"SnapOffTool", &T::SnapOffTool},
                                                 {"DynamicsTool", &T::DynamicsTool},
                                                 {"ShapeTool", &T::ShapeTool},
                                                 {"TimeTool", &T::TimeTool},
                                                 {"ViewTool", &T::ViewTool},
                                                 {"EditTool", &T::EditTool},
                                                 {"PresetLabel", &T::PresetLabel},
                                                 {"PresetTooltip", &T::PresetTooltip},
                                                 {"PresetMinLabel", &T::PresetMinLabel},
                                                 {"PresetMinTooltip", &T::PresetMinTooltip},
                                                 {"PresetMaxLabel", &T::PresetMaxLabel},
                                                 {"PresetMaxTooltip", &T::PresetMaxTooltip},
                                                 {"DelayLabel", &T::DelayLabel},
                                                 {"DelayTooltip", &T::DelayTooltip},
                                                 {"ModeLabel", &T::ModeLabel},
                                                 {"ModeTooltip", &T::ModeTooltip},
                                                 {"UnitLabel", &T::UnitLabel},
                                                 {"UnitTooltip", &T::UnitTooltip},
                                                 {"LoopPointLabel", &T::LoopPointLabel},
                                                 {"LoopPointTooltip", &T::LoopPointTooltip},
                                                 {"ReleasePointLabel", &T::ReleasePointLabel},
                                                 {"ReleasePointTooltip", &T::ReleasePointTooltip},
                                                 {"VelocityScaleLabel", &T::VelocityScaleLabel},
                                                 {"VelocityScaleTooltip", &T::VelocityScaleTooltip},
                                                 {"VelocityScaleFormat", &T::VelocityScaleFormat},
                                                 {"VelocityRateLabel", &T::VelocityRateLabel},
                                                 {"VelocityRateTooltip", &T::VelocityRateTooltip},
                                                 {"VelocityRateFormat", &T::VelocityRateFormat},
                                                 {"KeyScaleLabel", &T::KeyScaleLabel},
                                                 {"KeyScaleTooltip", &T::KeyScaleTooltip},
                                                 {"KeyScaleFormat", &T::KeyScaleFormat},
                                                 {"KeyRateLabel", &T::KeyRateLabel},
                                                 {"KeyRateTooltip", &T::KeyRateTooltip},
                                                 {"KeyRateFormat", &T::KeyRateFormat},
                                                 {"AftertouchScaleLabel", &T::AftertouchScaleLabel},
                                                 {"AftertouchScaleTooltip", &T::AftertouchScaleTooltip},
                                                 {"AftertouchScaleFormat", &T::AftertouchScaleFormat},
                                                 {"AftertouchRateLabel", &T::AftertouchRateLabel},
                                                 {"AftertouchRateTooltip", &T::AftertouchRateTooltip},
                                                 {"AftertouchRateFormat", &T::AftertouchRateFormat},
                                                 {"MouseLoopReleaseTooltip", &T::MouseLoopReleaseTooltip},
                                                 {"EditLabel", &T::EditLabel},
                                                 {"EditTooltip", &T::EditTooltip},
                                                 {"ClickEditLabel", &T::ClickEditLabel}}};

// The value scale has a section of its own, so its two keys are kept apart from those above. A
// text moved between the tables must move between the sections too.
const LocalizedTexts EnvelopeEditorTexts::ScaleTexts{"EnvelopeEditor.Scale",
                                                     {{"VerticalZoomTooltip", &T::VerticalZoomTooltip},
                                                      {"PanTooltip", &T::PanTooltip}}};

} // namespace ostra
