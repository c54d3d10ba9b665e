/*
 * Turns the hash of a kind's name into a row number and reads that row from parallel tables of
 * icons, categories, native types, texts and factories. The tables share one order with Names and
 * KindNames, so a kind must be inserted or moved in each of them together. Factory rows start out
 * null; Register fills them, and creation works for a kind only after that. Ordinary lookups
 * report an unknown hash as std::out_of_range, while loading reports its failures as corrupted
 * data.
 */
#include "model/instruments/GeneratorType.h"

#include <stdexcept>

#include "ostracore/binding/OstraCore.h"
#include "model/base/CorruptedDataError.h"
#include "model/instruments/Generator.h"

namespace ostra {

namespace {

// The kind names as text, for messages (the table keeps only hashes).
constexpr const char* KindNames[GeneratorType::Count] = {
    "Saw",        "Square",       "Triangle",    "Sine",          "FM2Op",         "FM3Op",
    "FM4Op",      "WaveTable",    "Pcm",         "Expression",    "SoundFont",     "YM2413FM",
    "YM2612FM",   "YM3812FM",     "YMF262FM",    "YM2149",        "YM2610Sample",  "NesSquare",
    "NesTriangle", "NesNoise",    "NesDpcm",     "NesPcm",        "NesFds",        "NesVrc6Square",
    "NesVrc6Saw", "NesVrc7",      "NesSunsoft5B", "NesNamco163",  "GameBoySquare", "GameBoyNoise",
    "GameBoyWave",
};

// A kind whose class is not part of the program yet.
constexpr GeneratorKind NotAvailable{nullptr, nullptr};

// Lets callers index a table without a check of their own: the -1 of a failed search becomes an
// exception here instead of reading in front of the first row.
int32_t RequireIndex(int32_t hash)
{
    const int32_t index = GeneratorType::GetIndexForName(hash);
    if (index < 0)
        throw std::out_of_range("unknown generator kind " + HashName::GetFromHash(hash).ToString());
    return index;
}

// `index` must already be a valid row, which both callers make sure of. Row 8, for example, puts
// "Pcm" into the message.
std::string NotAvailableMessage(int32_t index)
{
    return std::string("the generator kind \"") + KindNames[index] + "\" is not available in this version";
}

} // namespace

// Filled with constants before dynamic initialization begins, so a Register call made from another
// file's static initializer is not overwritten later.
GeneratorKind GeneratorType::Types[Count] = {
    NotAvailable,           NotAvailable,              NotAvailable,                NotAvailable,
    NotAvailable,           NotAvailable,              NotAvailable,                NotAvailable,
    NotAvailable,           NotAvailable,              NotAvailable,                NotAvailable,
    NotAvailable,           NotAvailable,              NotAvailable,                NotAvailable,
    NotAvailable,           NotAvailable,              NotAvailable,                NotAvailable,
    NotAvailable,           NotAvailable,              NotAvailable,                NotAvailable,
    NotAvailable,           NotAvailable,              NotAvailable,                NotAvailable,
    NotAvailable,           NotAvailable,              NotAvailable,
};

// Kinds may share an icon: YM2413FM in row 11 uses that of FM2Op, so an icon name does not lead
// back to one kind. A row left out would still compile but be null, and GetIconForName cannot
// build a string from null.
const char* const GeneratorType::IconNames[Count] = {
    "GeneratorSaw",       "GeneratorSquare",     "GeneratorTriangle",  "GeneratorSine",      "GeneratorFM2Op",
    "GeneratorFM3Op",     "GeneratorFM4Op",      "GeneratorWaveTable", "GeneratorSample",    "GeneratorExpression",
    "GeneratorSoundFont", "GeneratorFM2Op",      "GeneratorFM4Op",     "GeneratorFM2Op",     "GeneratorFM2Op",
    "GeneratorSquare",    "GeneratorSample",     "GeneratorSquare",    "GeneratorTriangle",  "GeneratorNoise",
    "GeneratorSample",    "GeneratorSample",     "GeneratorWaveTable", "GeneratorSquare",    "GeneratorSaw",
    "GeneratorFM2Op",     "GeneratorSquare",     "GeneratorWaveTable", "GeneratorSquare",    "GeneratorNoise",
    "GeneratorWaveTable",
};

// The blocks follow the menu order, not the numbers of the categories: rows 0 to 10 are generic,
// 11 to 16 YM, 17 to 27 Nes and 28 to 30 GameBoy. A row left out would silently count as generic,
// whose value is 0.
const int32_t GeneratorType::Categories[Count] = {
    CategoryGeneric, CategoryGeneric, CategoryGeneric, CategoryGeneric, CategoryGeneric, CategoryGeneric,
    CategoryGeneric, CategoryGeneric, CategoryGeneric, CategoryGeneric, CategoryGeneric, CategoryYM,
    CategoryYM,      CategoryYM,      CategoryYM,      CategoryYM,      CategoryYM,      CategoryNes,
    CategoryNes,     CategoryNes,     CategoryNes,     CategoryNes,     CategoryNes,     CategoryNes,
    CategoryNes,     CategoryNes,     CategoryNes,     CategoryNes,     CategoryGameBoy, CategoryGameBoy,
    CategoryGameBoy,
};

// Several kinds can map to one native type. Rows 4, 5 and 6 are all TYPE_FM, so telling FM2Op from
// FM4Op takes the kind's hash.
const uint32_t GeneratorType::NativeTypes[Count] = {
    OstraCore::TYPE_SAW,          OstraCore::TYPE_SQUARE,        OstraCore::TYPE_TRIANGLE,
    OstraCore::TYPE_SINE,         OstraCore::TYPE_FM,            OstraCore::TYPE_FM,
    OstraCore::TYPE_FM,           OstraCore::TYPE_WAVETABLE,     OstraCore::TYPE_PCM,
    OstraCore::TYPE_EXPRESSION,   OstraCore::TYPE_SOUNDFONT,     OstraCore::TYPE_YMFM_YM2413,
    OstraCore::TYPE_YMFM_YM2612,  OstraCore::TYPE_YMFM_YM3812,   OstraCore::TYPE_YMFM_YMF262,
    OstraCore::TYPE_YM2149,       OstraCore::TYPE_YM2610_SAMPLE, OstraCore::TYPE_NES_SQUARE,
    OstraCore::TYPE_NES_TRIANGLE, OstraCore::TYPE_NES_NOISE,     OstraCore::TYPE_NES_DPCM,
    OstraCore::TYPE_NES_PCM,      OstraCore::TYPE_NES_FDS,       OstraCore::TYPE_NES_VRC6_SQUARE,
    OstraCore::TYPE_NES_VRC6_SAW, OstraCore::TYPE_NES_VRC7,      OstraCore::TYPE_NES_S5B,
    OstraCore::TYPE_NES_N163,     OstraCore::TYPE_GB_SQUARE,     OstraCore::TYPE_GB_NOISE,
    OstraCore::TYPE_GB_WAVE,
};

// These stay above Texts because it takes their addresses, and statics within one file are
// initialized in the order of their definitions.
LocalizedString GeneratorType::LocalizedCategoryNames[CategoryCount];
LocalizedString GeneratorType::LocalizedNames[Count];
LocalizedString GeneratorType::LocalizedShortNames[Count];
LocalizedString GeneratorType::LocalizedDescriptions[Count];

// The quoted names are plain strings that do not follow when an array is renamed. Lengths are
// passed separately, 4 for the categories and 31 for the others.
const LocalizedTexts GeneratorType::Texts{
    "GeneratorType",
    {LocalizedArray("LocalizedCategoryNames", LocalizedCategoryNames, CategoryCount),
     LocalizedArray("LocalizedNames", LocalizedNames, Count),
     LocalizedArray("LocalizedShortNames", LocalizedShortNames, Count),
     LocalizedArray("LocalizedDescriptions", LocalizedDescriptions, Count)}};

// Scans at most 31 rows and returns the first match; the hash of Sine, for instance, gives 3.
int32_t GeneratorType::GetIndexForName(int32_t hash)
{
    for (int32_t i = 0; i < Count; ++i)
        if (Names[i].hash == hash)
            return i;
    return -1;
}

// A second call for the same kind replaces its factories. The write takes no lock, so registration
// has to be finished before other threads look up kinds.
void GeneratorType::Register(int32_t hash, GeneratorKind kind)
{
    Types[RequireIndex(hash)] = kind;
}

// The row may still hold null factories, so check them before calling one. The reference points
// into the table and shows later registrations.
const GeneratorKind& GeneratorType::GetTypeForName(int32_t hash)
{
    return Types[RequireIndex(hash)];
}

std::string GeneratorType::GetIconForName(int32_t hash, bool large)
{
    std::string icon = IconNames[RequireIndex(hash)];
    // The suffix is added to the table's name, so FM2Op gives "GeneratorFM2Op" or
    // "GeneratorFM2Op_Large".
    return large ? icon + "_Large" : icon;
}

const LocalizedString& GeneratorType::GetLocalizedNameForName(int32_t hash, bool shortName)
{
    const int32_t index = RequireIndex(hash);
    // Both branches name table elements, so the reference stays valid after the call and no text
    // is copied.
    return shortName ? LocalizedShortNames[index] : LocalizedNames[index];
}

void GeneratorType::RequireAvailable(int32_t hash)
{
    const int32_t index = RequireIndex(hash);
    // Tests only `create`; loading tests `createEmpty` by itself.
    if (!Types[index].create)
        throw std::runtime_error(NotAvailableMessage(index));
}

std::unique_ptr<Generator> GeneratorType::Create(int32_t hash, Instrument* instrument, int32_t id)
{
    // Has to come first, since GetTypeForName also returns rows without factories and calling
    // through a null pointer is undefined.
    RequireAvailable(hash);
    return GetTypeForName(hash).create(instrument, id);
}

std::unique_ptr<Generator> GeneratorType::CreateForLoading(int32_t hash)
{
    // Searches directly instead of through RequireIndex, whose std::out_of_range would not be
    // taken as a corrupted file.
    const int32_t index = GetIndexForName(hash);
    if (index < 0)
        throw CorruptedDataError("unknown generator kind " + HashName::GetFromHash(hash).ToString());
    if (!Types[index].createEmpty)
        throw CorruptedDataError(NotAvailableMessage(index));
    // This factory receives neither instrument nor id, so the loading code has to supply them
    // afterwards.
    return Types[index].createEmpty();
}

} // namespace ostra
