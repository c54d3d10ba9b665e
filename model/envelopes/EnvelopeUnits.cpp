#include "model/envelopes/EnvelopeUnits.h"

namespace ostra {

// Defined here so that every user of the names links the table that fills them.
LocalizedString EnvelopeUnits::LocalizedNames[Count];

const LocalizedTexts EnvelopeUnits::Texts{"EnvelopeUnits", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
