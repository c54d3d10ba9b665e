/*
 * Names the parameters of a sample by constexpr hashes and holds the label and tooltip strings and
 * the text table that go with them; the strings are static, so all instances share one set of
 * texts.
 */
#pragma once
// The parameters of a project sample, as the parameter panel and the project
// explorer show them.
#include "model/base/HashName.h"
#include "model/parameters/ParameterSet.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class SampleParameters : public ParameterSet {
public:
    static constexpr const char* SampleEditAction = "SampleEditAction";
    static constexpr HashName Sample{"Sample"};
    static constexpr HashName Name{"Name"};
    static constexpr HashName Color{"Color"};
    static constexpr HashName Edit{"Edit"};
    static constexpr HashName TargetFormat{"TargetFormat"};
    static constexpr HashName VolumeAdjust{"VolumeAdjust"};
    static constexpr HashName FineTuning{"FineTuning"};
    static constexpr HashName Trim{"Trim"};
    static constexpr HashName LoopPoint{"LoopPoint"};
    static constexpr HashName Normalize{"Normalize"};

    // Each identifier above has a label and a tooltip here except Sample, which has neither.
    // Inline lets the header define these mutable strings once for the whole program.
    static inline LocalizedString NameLabel, NameTooltip, ColorLabel, ColorTooltip, EditLabel, EditTooltip,
        TargetFormatLabel, TargetFormatTooltip, VolumeAdjustLabel, VolumeAdjustTooltip, FineTuningLabel,
        FineTuningTooltip, TrimLabel, TrimTooltip, LoopPointLabel, LoopPointTooltip, NormalizeLabel,
        NormalizeTooltip;
    static const LocalizedTexts Texts;

    SampleParameters();
};

} // namespace ostra
