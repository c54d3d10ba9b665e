#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GeneratorKindsEnvironment.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Effect.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "platform/localization/Localization.h"

namespace ostra {
namespace {

// Every kind registered by the sound generators creates an object of its own
// kind, both for a new instrument or channel and for loading.
TEST(GeneratorKinds, RegisteredKindsCreateTheirOwnKind)
{
    for (int32_t i = 0; i < GeneratorType::Count; ++i) {
        const GeneratorKind& kind = GeneratorType::Types[i];
        if (!kind.createEmpty)
            continue;
        EXPECT_EQ(kind.createEmpty()->TypeName().hash, GeneratorType::Names[i].hash) << i;
        EXPECT_EQ(kind.create(nullptr, 100)->TypeName().hash, GeneratorType::Names[i].hash) << i;
    }
    for (int32_t i = 0; i < EffectType::Count; ++i) {
        const EffectKind& kind = EffectType::Types[i];
        if (!kind.createEmpty)
            continue;
        EXPECT_EQ(kind.createEmpty()->TypeName().hash, EffectType::Names[i].hash) << i;
    }
}

// Every text the generator and effect kinds register has its English line.
TEST(GeneratorKinds, ShippedEnglishFileHasEveryText)
{
    Localization::InitializeWith(std::string(OSTRA_SOURCE_DIR) + "/Localization", "ENG", "");
    EXPECT_EQ(Localization::MissingTexts(Localization::EnglishStrings()), std::vector<std::string>{});
}

} // namespace
} // namespace ostra
