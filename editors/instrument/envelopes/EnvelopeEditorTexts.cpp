#include "editors/instrument/envelopes/EnvelopeEditorTexts.h"

namespace ostra {

using T = EnvelopeEditorTexts;

LocalizedString T::DynamicsTool;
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

const LocalizedTexts EnvelopeEditorTexts::Texts{"EnvelopeEditor",
                                                {{"DynamicsTool", &T::DynamicsTool},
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
                                                 {"AftertouchRateFormat", &T::AftertouchRateFormat}}};

} // namespace ostra
