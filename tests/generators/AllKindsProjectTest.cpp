#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

// The whole kind tables in one project: one instrument per generator kind
// (the sound-font kind needs a bank and is left out), one effect channel
// carrying every effect kind. Saved, loaded and saved again, every byte
// and every kind comes back.
TEST(AllKindsProject, EveryGeneratorAndEffectKindSavesAndLoadsBackToTheSameBytes)
{
    Project project(true);
    std::vector<int32_t> kinds;
    for (const HashName& kind : GeneratorType::Names) {
        if (kind.hash == GeneratorType::SoundFont.hash)
            continue;
        Instrument* instrument = project.CreateInstrument(kind.ToString());
        ASSERT_NE(instrument->CreateGenerator(kind.hash), nullptr) << kind.ToString();
        kinds.push_back(kind.hash);
    }
    Song* song = project.Songs().front().get();
    Channel* effects = song->CreateChannel(ChannelType::EffectChain, "Effects", nullptr);
    ASSERT_NE(effects, nullptr);
    for (const HashName& kind : EffectType::Names)
        ASSERT_NE(effects->CreateEffect(kind), nullptr) << kind.ToString();

    const std::vector<uint8_t> bytes = ProjectFile::SaveToBytes(project);
    std::string error;
    auto loaded = ProjectFile::Load(std::span<const uint8_t>(bytes), "/all.osp", "all.osp", error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(ProjectFile::SaveToBytes(*loaded), bytes);

    ASSERT_EQ(loaded->Instruments().size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        ASSERT_EQ(loaded->Instruments()[i]->Generators().size(), 1u);
        EXPECT_EQ(loaded->Instruments()[i]->Generators()[0]->TypeName().hash, kinds[i]);
    }
    const Channel* loadedEffects = loaded->Songs().front()->Channels().back().get();
    ASSERT_EQ(loadedEffects->Effects().size(), size_t(EffectType::Count));
    for (int32_t i = 0; i < EffectType::Count; ++i)
        EXPECT_EQ(loadedEffects->Effects()[size_t(i)]->TypeName().hash, EffectType::Names[i].hash);
}

} // namespace
} // namespace ostra
