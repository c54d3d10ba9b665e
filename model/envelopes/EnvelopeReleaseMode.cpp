#include "model/envelopes/EnvelopeReleaseMode.h"

namespace ostra {

// Defined here so that every user of the names links the table that fills them.
LocalizedString EnvelopeReleaseMode::LocalizedNames[Count];

const LocalizedTexts EnvelopeReleaseMode::Texts{"EnvelopeReleaseMode",
                                                {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
