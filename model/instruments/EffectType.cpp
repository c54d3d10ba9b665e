/*
 * Maps a kind's name hash to a row index and uses that index in the parallel tables for factories,
 * icons and texts. Effect classes fill their factory row through Register at start-up, which must
 * happen before Create or CreateForLoading asks for that kind. Lookups by program code report an
 * unknown hash as std::out_of_range, while loading reports both an unknown hash and a missing
 * factory as CorruptedDataError, so bad project data fails as a load error.
 */
#include "model/instruments/EffectType.h"

#include <stdexcept>

#include "ostracore/binding/OstraCore.h"
#include "model/base/CorruptedDataError.h"
#include "model/instruments/Effect.h"

namespace ostra {

namespace {

// The kind names as text, for messages (the table keeps only hashes).
constexpr const char* KindNames[EffectType::Count] = {"Volume",   "Pan",    "Filter", "Equalizer",
                                                      "Freeverb", "Chorus", "Delay",  "BitCrusher"};

// The throwing form of GetIndexForName, for callers that index a table straight away.
int32_t RequireIndex(int32_t hash)
{
    const int32_t index = EffectType::GetIndexForName(hash);
    if (index < 0)
        throw std::out_of_range("unknown effect kind " + HashName::GetFromHash(hash).ToString());
    return index;
}

std::string NotAvailableMessage(int32_t index)
{
    return std::string("the effect kind \"") + KindNames[index] + "\" is not available in this version";
}

} // namespace

// Constant-initialised to null pointers before dynamic initialisation runs, so a Register call
// from another file's static initialiser is not overwritten.
EffectKind EffectType::Types[Count] = {};

// Same order as Names: a new kind needs its entry at the same position in the parallel arrays.
const uint32_t EffectType::NativeTypes[Count] = {
    OstraCore::TYPE_VOLUME, OstraCore::TYPE_PAN,    OstraCore::TYPE_FILTER, OstraCore::TYPE_EQUALIZER,
    OstraCore::TYPE_FREEVERB, OstraCore::TYPE_CHORUS, OstraCore::TYPE_DELAY, OstraCore::TYPE_BITCRUSHER,
};

LocalizedString EffectType::LocalizedNames[Count];
LocalizedString EffectType::LocalizedDescriptions[Count];
LocalizedString EffectType::LocalizedCategoryNames[CategoryCount];

const LocalizedTexts EffectType::Texts{"EffectType",
                                       {LocalizedArray("LocalizedNames", LocalizedNames, Count),
                                        LocalizedArray("LocalizedDescriptions", LocalizedDescriptions, Count),
                                        LocalizedArray("LocalizedCategoryNames", LocalizedCategoryNames, CategoryCount)}};

// DattorroVerb has a hash but no row, so it yields -1 here and loading it throws.
int32_t EffectType::GetIndexForName(int32_t hash)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[i].hash == hash)
            return i;
    return -1;
}

void EffectType::Register(int32_t hash, EffectKind kind)
{
    Types[RequireIndex(hash)] = kind;
}

const EffectKind& EffectType::GetTypeForName(int32_t hash)
{
    return Types[RequireIndex(hash)];
}

// Volume gives "EffectVolume", or "EffectVolume_Large" when `large` is set.
std::string EffectType::GetIconForName(int32_t hash, bool large)
{
    std::string icon = IconNames[RequireIndex(hash)];
    return large ? icon + "_Large" : icon;
}

const std::string& EffectType::GetLocalizedNameForName(int32_t hash)
{
    return LocalizedNames[RequireIndex(hash)].Value();
}

std::unique_ptr<Effect> EffectType::Create(int32_t hash, Channel* channel, int32_t id)
{
    const int32_t index = RequireIndex(hash);
    if (!Types[index].create)
        throw std::runtime_error(NotAvailableMessage(index));
    return Types[index].create(channel, id);
}

std::unique_ptr<Effect> EffectType::CreateForLoading(int32_t hash)
{
    const int32_t index = GetIndexForName(hash);
    if (index < 0)
        throw CorruptedDataError("unknown effect kind " + HashName::GetFromHash(hash).ToString());
    if (!Types[index].createEmpty)
        throw CorruptedDataError(NotAvailableMessage(index));
    return Types[index].createEmpty();
}

} // namespace ostra
