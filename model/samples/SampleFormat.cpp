/*
 * Finds the factories and the localized name of a sample format from its hashed name. Names,
 * LocalizedNames and the type table are parallel arrays, so one index from GetIndexForName serves
 * all three. Lookups that must succeed go through RequireIndex, while Register replaces a row of
 * the table.
 */
#include "model/samples/SampleFormat.h"

#include <stdexcept>

#include "model/base/CorruptedDataError.h"
#include "model/samples/PcmFloatSampleData.h"

namespace ostra {

const LocalizedTexts SampleFormat::Texts{"SampleFormat", {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

// The table is created on first use, so Register works even when called during static
// initialization. Its rows must keep the order of Names.
std::array<SampleFormatType, SampleFormat::Count>& SampleFormat::Types()
{
    // The model's own float PCM is always present; the chip formats are
    // registered from above.
    static std::array<SampleFormatType, Count> types = {
        SampleFormatType{[] { return std::make_unique<PcmFloatSampleData>(); }, nullptr},
        SampleFormatType{},
        SampleFormatType{},
        SampleFormatType{},
        SampleFormatType{},
    };
    return types;
}

int32_t SampleFormat::GetIndexForName(HashName name)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[size_t(i)] == name)
            return i;
    return -1;
}

int32_t SampleFormat::RequireIndex(HashName name)
{
    const int32_t index = GetIndexForName(name);
    if (index < 0)
        throw CorruptedDataError("unknown sample format " + name.ToString());
    return index;
}

// Refers to the live row, so a later Register for this format changes what the caller sees.
const SampleFormatType& SampleFormat::GetTypeForName(HashName name)
{
    return Types()[size_t(RequireIndex(name))];
}

const LocalizedString& SampleFormat::GetLocalizedNameForName(HashName name)
{
    return LocalizedNames[RequireIndex(name)];
}

void SampleFormat::Register(HashName name, SampleFormatType type)
{
    const int32_t index = GetIndexForName(name);
    if (index < 0)
        throw std::invalid_argument("unknown sample format " + name.ToString());
    Types()[size_t(index)] = std::move(type);
}

} // namespace ostra
