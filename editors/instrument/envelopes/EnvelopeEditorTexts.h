#pragma once
// The texts the envelope editors share (section "EnvelopeEditor"). They are
// defined beside their table, so that every user links the table in.
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

struct EnvelopeEditorTexts {
    static LocalizedString DynamicsTool;
    static LocalizedString VelocityScaleLabel, VelocityScaleTooltip, VelocityScaleFormat;
    static LocalizedString VelocityRateLabel, VelocityRateTooltip, VelocityRateFormat;
    static LocalizedString KeyScaleLabel, KeyScaleTooltip, KeyScaleFormat;
    static LocalizedString KeyRateLabel, KeyRateTooltip, KeyRateFormat;
    static LocalizedString AftertouchScaleLabel, AftertouchScaleTooltip, AftertouchScaleFormat;
    static LocalizedString AftertouchRateLabel, AftertouchRateTooltip, AftertouchRateFormat;
    static const LocalizedTexts Texts;
};

} // namespace ostra
