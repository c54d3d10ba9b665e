#include "model/envelopes/EnvelopeMode.h"

namespace ostra {

// Defined here so that every user of the names links the table that fills them.
LocalizedString EnvelopeMode::LocalizedNames[Count];

const LocalizedTexts EnvelopeMode::Texts{"EnvelopeMode", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
