#pragma once
// The effect kinds, as parallel arrays in menu order, with the factories
// through which every effect is created and loaded.
#include <cstdint>
#include <memory>
#include <string>

#include "model/base/HashName.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class Channel;
class Effect;

struct EffectKind {
    // Both are null while the kind's class is not part of the program yet.
    std::unique_ptr<Effect> (*createEmpty)();
    std::unique_ptr<Effect> (*create)(Channel* channel, int32_t id);

    // The factories of a class with a default constructor (for loading) and
    // one taking the owning channel and a new id.
    template <typename T>
    static constexpr EffectKind Of()
    {
        return {[]() -> std::unique_ptr<Effect> { return std::make_unique<T>(); },
                [](Channel* channel, int32_t id) -> std::unique_ptr<Effect> { return std::make_unique<T>(channel, id); }};
    }
};

struct EffectType {
    static constexpr int32_t Count = 8;

    static constexpr HashName Volume{"Volume"};
    static constexpr HashName Pan{"Pan"};
    static constexpr HashName Filter{"Filter"};
    static constexpr HashName Equalizer{"Equalizer"};
    // Hashed so that stored effects of this kind are recognised, but it is in
    // none of the arrays: it is not offered and does not load.
    static constexpr HashName DattorroVerb{"DattorroVerb"};
    static constexpr HashName Freeverb{"Freeverb"};
    static constexpr HashName Chorus{"Chorus"};
    static constexpr HashName Delay{"Delay"};
    static constexpr HashName BitCrusher{"BitCrusher"};

    static constexpr HashName Names[Count] = {Volume, Pan, Filter, Equalizer, Freeverb, Chorus, Delay, BitCrusher};
    static constexpr const char* IconNames[Count] = {"EffectVolume", "EffectPan",    "EffectFilter", "EffectEQ",
                                                     "EffectReverb", "EffectChorus", "EffectDelay",  "EffectBitCrusher"};
    // The effect classes live above the model and fill their rows through
    // Register at start-up.
    static EffectKind Types[Count];
    static const uint32_t NativeTypes[Count];

    static constexpr int32_t CategoryGeneric = 0;
    static constexpr int32_t CategoryCount = 1;
    static constexpr int32_t Categories[Count] = {};
    static constexpr const char* CategoryIcons[CategoryCount] = {"EffectChain"};

    static LocalizedString LocalizedNames[Count];
    static LocalizedString LocalizedDescriptions[Count];
    static LocalizedString LocalizedCategoryNames[CategoryCount];
    static const LocalizedTexts Texts;

    // -1 when the hash names no kind of the table.
    static int32_t GetIndexForName(int32_t hash);
    // Installs the factories of a kind; throws std::out_of_range for a hash
    // that names no kind.
    static void Register(int32_t hash, EffectKind kind);
    // These throw std::out_of_range for a hash that names no kind.
    static const EffectKind& GetTypeForName(int32_t hash);
    static std::string GetIconForName(int32_t hash, bool large = false);
    static const std::string& GetLocalizedNameForName(int32_t hash);

    // A new effect of `channel`. Throws std::out_of_range for an unknown hash
    // and std::runtime_error for a kind that cannot be created yet.
    static std::unique_ptr<Effect> Create(int32_t hash, Channel* channel, int32_t id);
    // An empty effect for loading; both failures throw CorruptedDataError,
    // which fails the load as a corrupted file.
    static std::unique_ptr<Effect> CreateForLoading(int32_t hash);
};

} // namespace ostra
