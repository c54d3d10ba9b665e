#include "model/envelopes/AdsrEnvelopePreset.h"

namespace ostra {

// Defined here so that every user of the names links the table that fills them.
LocalizedString AdsrEnvelopePreset::LocalizedNames[Count];

const LocalizedTexts AdsrEnvelopePreset::Texts{"AdsrEnvelopePreset",
                                               {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

int32_t AdsrEnvelopePreset::GetIndexForName(int32_t hash)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[i].hash == hash)
            return i;
    return -1;
}

} // namespace ostra
