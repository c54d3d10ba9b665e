#pragma once
// The generator kinds, as parallel arrays in menu order, with the factories
// through which every generator is created and loaded.
#include <cstdint>
#include <memory>
#include <string>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Generator;
class Instrument;

struct GeneratorKind {
    // Both are null while the kind's class is not part of the program yet.
    std::unique_ptr<Generator> (*createEmpty)();
    std::unique_ptr<Generator> (*create)(Instrument* instrument, int32_t id);

    // The factories of a class with a default constructor (for loading) and
    // one taking the owning instrument and a new id.
    template <typename T>
    static constexpr GeneratorKind Of()
    {
        return {[]() -> std::unique_ptr<Generator> { return std::make_unique<T>(); },
                [](Instrument* instrument, int32_t id) -> std::unique_ptr<Generator> {
                    return std::make_unique<T>(instrument, id);
                }};
    }
};

struct GeneratorType {
    static constexpr int32_t Count = 31;

    static constexpr HashName Saw{"Saw"};
    static constexpr HashName Square{"Square"};
    static constexpr HashName Triangle{"Triangle"};
    static constexpr HashName Sine{"Sine"};
    static constexpr HashName Expression{"Expression"};
    static constexpr HashName SoundFont{"SoundFont"};
    static constexpr HashName FM2Op{"FM2Op"};
    static constexpr HashName FM3Op{"FM3Op"};
    static constexpr HashName FM4Op{"FM4Op"};
    static constexpr HashName Pcm{"Pcm"};
    static constexpr HashName WaveTable{"WaveTable"};
    static constexpr HashName YM2413FM{"YM2413FM"};
    static constexpr HashName YM2612FM{"YM2612FM"};
    static constexpr HashName YM3812FM{"YM3812FM"};
    static constexpr HashName YMF262FM{"YMF262FM"};
    static constexpr HashName YM2149{"YM2149"};
    static constexpr HashName YM2610Sample{"YM2610Sample"};
    static constexpr HashName NesSquare{"NesSquare"};
    static constexpr HashName NesTriangle{"NesTriangle"};
    static constexpr HashName NesNoise{"NesNoise"};
    static constexpr HashName NesDpcm{"NesDpcm"};
    static constexpr HashName NesPcm{"NesPcm"};
    static constexpr HashName NesFds{"NesFds"};
    static constexpr HashName NesVrc6Square{"NesVrc6Square"};
    static constexpr HashName NesVrc6Saw{"NesVrc6Saw"};
    static constexpr HashName NesVrc7{"NesVrc7"};
    static constexpr HashName NesSunsoft5B{"NesSunsoft5B"};
    static constexpr HashName NesNamco163{"NesNamco163"};
    static constexpr HashName GameBoySquare{"GameBoySquare"};
    static constexpr HashName GameBoyNoise{"GameBoyNoise"};
    static constexpr HashName GameBoyWave{"GameBoyWave"};

    static constexpr int32_t CategoryGeneric = 0;
    static constexpr int32_t CategoryNes = 1;
    static constexpr int32_t CategoryGameBoy = 2;
    static constexpr int32_t CategoryYM = 3;
    static constexpr int32_t CategoryCount = 4;

    static constexpr HashName Names[Count] = {
        Saw,          Square,        Triangle,      Sine,       FM2Op,         FM3Op,         FM4Op,
        WaveTable,    Pcm,           Expression,    SoundFont,  YM2413FM,      YM2612FM,      YM3812FM,
        YMF262FM,     YM2149,        YM2610Sample,  NesSquare,  NesTriangle,   NesNoise,      NesDpcm,
        NesPcm,       NesFds,        NesVrc6Square, NesVrc6Saw, NesVrc7,       NesSunsoft5B,  NesNamco163,
        GameBoySquare, GameBoyNoise, GameBoyWave,
    };
    // Kinds whose classes live above the model (the sound generators) fill
    // their rows through Register at start-up.
    static GeneratorKind Types[Count];
    static const char* const IconNames[Count];
    static const int32_t Categories[Count];
    // The native generator type of each kind.
    static const uint32_t NativeTypes[Count];
    static constexpr const char* CategoryIcons[CategoryCount] = {"Instrument", "Famicom", "GameBoy", "YM"};
    static constexpr const char* DefaultGeneratorIcon = "GeneratorDefault";
    static constexpr const char* DefaultLargeGeneratorIcon = "GeneratorDefault_Large";

    static LocalizedString LocalizedCategoryNames[CategoryCount];
    static LocalizedString LocalizedNames[Count];
    static LocalizedString LocalizedShortNames[Count];
    static LocalizedString LocalizedDescriptions[Count];
    static const LocalizedTexts Texts;

    // -1 when the hash names no kind of the table.
    static int32_t GetIndexForName(int32_t hash);
    // Installs the factories of a kind; throws std::out_of_range for a hash
    // that names no kind.
    static void Register(int32_t hash, GeneratorKind kind);
    // These throw std::out_of_range for a hash that names no kind.
    static const GeneratorKind& GetTypeForName(int32_t hash);
    static std::string GetIconForName(int32_t hash, bool large);
    static const LocalizedString& GetLocalizedNameForName(int32_t hash, bool shortName);

    // Throws std::out_of_range for an unknown hash and std::runtime_error
    // for a kind that cannot be created yet.
    static void RequireAvailable(int32_t hash);
    // A new generator of `instrument`. Throws std::out_of_range for an
    // unknown hash and std::runtime_error for a kind that cannot be created
    // yet.
    static std::unique_ptr<Generator> Create(int32_t hash, Instrument* instrument, int32_t id);
    // An empty generator for loading; both failures throw CorruptedDataError,
    // which fails the load as a corrupted file.
    static std::unique_ptr<Generator> CreateForLoading(int32_t hash);
};

} // namespace ostra
