#include "model/parameters/ParameterControlType.h"

#include "model/base/HashName.h"

namespace ostra {

const int32_t ParameterControlType::EnvelopeTypeNames[Count] = {
    0, HashName("Adsr").hash, HashName("Curve").hash, HashName("Sequence").hash, 0, 0,
};

// Defined here so that every user of the names links the table that fills them.
LocalizedString ParameterControlType::LocalizedNames[Count];

const LocalizedTexts ParameterControlType::Texts{"ParameterControlType",
                                                 {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

} // namespace ostra
