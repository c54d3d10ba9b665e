/*
 * Finds preset hashes in the full list or in one family's list, and supplies the localized names
 * of a family. Those names are copied from LocalizedNames into a static array per family on first
 * request, and later requests return that array by reference.
 */
#include "model/envelopes/CurveEnvelopePreset.h"

#include "model/envelopes/CurvePresetFamily.h"

namespace ostra {

namespace {

std::array<std::string, CurveEnvelopePreset::FamilyCount>& LocalizedNamesOf(int32_t family)
{
    // Any family other than FM counts as the default one.
    return family == CurvePresetFamily::FM ? CurveEnvelopePreset::LocalizeFMPresetNames
                                           : CurveEnvelopePreset::LocalizedDefaultPresetNames;
}

} // namespace

// Defined here so that every user of the names links the table that fills them.
LocalizedString CurveEnvelopePreset::LocalizedNames[Count];

const LocalizedTexts CurveEnvelopePreset::Texts{"CurveEnvelopePreset",
                                                {LocalizedArray("LocalizedNames", LocalizedNames, Count)}};

std::array<std::string, CurveEnvelopePreset::FamilyCount> CurveEnvelopePreset::LocalizedDefaultPresetNames;
std::array<std::string, CurveEnvelopePreset::FamilyCount> CurveEnvelopePreset::LocalizeFMPresetNames;

std::span<const HashName> CurveEnvelopePreset::GetPresetNamesForFamily(int32_t family)
{
    if (family == CurvePresetFamily::FM)
        return FMPresetNames;
    return DefaultPresetNames;
}

int32_t CurveEnvelopePreset::GetIndexForName(int32_t hash)
{
    for (int32_t i = 0; i < Count; ++i)
        if (AllNames[i].hash == hash)
            return i;
    return -1;
}

int32_t CurveEnvelopePreset::GetFamilyIndexForName(int32_t hash, int32_t family)
{
    const std::span<const HashName> names = GetPresetNamesForFamily(family);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].hash == hash)
            return static_cast<int32_t>(i);
    return -1;
}

const std::array<std::string, CurveEnvelopePreset::FamilyCount>& CurveEnvelopePreset::GetLocalizedNamesForFamily(
    int32_t family)
{
    // An empty first entry counts as not yet built. Once filled, the array follows a change of
    // LocalizedNames only when BuildLocalizedNamesForFamily is called.
    if (LocalizedNamesOf(family).front().empty())
        return BuildLocalizedNamesForFamily(family);
    return LocalizedNamesOf(family);
}

const std::array<std::string, CurveEnvelopePreset::FamilyCount>& CurveEnvelopePreset::BuildLocalizedNamesForFamily(
    int32_t family)
{
    auto& localized = LocalizedNamesOf(family);
    const std::span<const HashName> names = GetPresetNamesForFamily(family);
    // The position in a family differs from the one in AllNames, so the hash links the two. Each
    // family name must also be in AllNames, since the -1 of a failed search is no valid index.
    for (size_t i = 0; i < names.size(); ++i)
        localized[i] = LocalizedNames[GetIndexForName(names[i])].Value();
    return localized;
}

} // namespace ostra
