#include "model/song/ArpeggioSequenceType.h"

namespace ostra {

// Defined here, not inline, so that every user of the names links this file
// and with it the tables that fill them.
LocalizedString ArpeggioSequenceType::LocalizedNames[ArpeggioSequenceType::Count];
LocalizedString ArpeggionFrequencyUnit::LocalizedNames[ArpeggionFrequencyUnit::Count];

const LocalizedTexts ArpeggioSequenceType::Texts{
    "ArpeggioSequenceType", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};
const LocalizedTexts ArpeggionFrequencyUnit::Texts{
    "ArpeggionFrequencyUnit", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
