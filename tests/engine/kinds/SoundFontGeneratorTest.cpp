// The sound-font generator kind: a new one on the built-in bank, a project
// whose font is missing, preset changes, saving and hashing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "soundfont/SoundFontManager.h"
#include "soundfont/SoundFontPreset.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

// Checks how a SoundFontGenerator finds its preset and what it shows, saves and hashes. The
// fixture gives each test a fresh project, instrument and generator, and Param reaches the
// parameters through which the generator is read and changed. Two failures are kept apart: a bank
// that loads but lacks the preset falls back to its first one, while a bank that can't be opened
// leaves no preset and keeps the stored names. Saving, loading and hashing go through the same
// SerializeParameterValues, with the buffer's type deciding which it is.
struct SoundFontGeneratorTest : ::testing::Test {
    Project project{true};
    Instrument* instrument = project.CreateInstrument("Font");
    // Members are initialised in the order they are declared, so project and instrument must stay
    // above this one.
    SoundFontGenerator* generator =
        static_cast<SoundFontGenerator*>(instrument->CreateGenerator(GeneratorType::SoundFont));

    // Find's result is dereferenced unchecked, so the id must be one of the generator's
    // parameters.
    ParameterInfo& Param(HashName id) const { return *generator->Parameters().Find(id); }
};

TEST_F(SoundFontGeneratorTest, NewGeneratorPlaysTheBuiltInBanksFirstPreset)
{
    EXPECT_EQ(generator->SoundFontUri(), SoundFontManager::BuiltInSoundUri);
    EXPECT_EQ(generator->SoundFontFilename(), SoundFontManager::BuiltInSoundFontFilename);
    ASSERT_NE(generator->Preset(), nullptr);
    EXPECT_EQ(Param(SoundFontGeneratorParameters::SoundFont).GetValue(generator).String(),
              "FluidR3Mono_GM 2.315 (Built-in)");
    EXPECT_EQ(Param(SoundFontGeneratorParameters::Preset).GetValue(generator).String(), "Yamaha Grand Piano");
    EXPECT_TRUE(Param(SoundFontGeneratorParameters::SoundFont).GetWarnings(generator).empty());
    EXPECT_TRUE(Param(SoundFontGeneratorParameters::Preset).IsEditable(generator));
    EXPECT_EQ(Param(SoundFontGeneratorParameters::Preset).GetListItems(generator).size(), 197u);
    EXPECT_EQ(Param(SoundFontGeneratorParameters::Preset).TransactionFlags(), TransactionFlags::StopAudio);
    EXPECT_EQ(Param(SoundFontGeneratorParameters::SoundFont).CustomAction(), "OpenSoundFontAction");
}

TEST_F(SoundFontGeneratorTest, ChoosingAPresetLoadsItAndAnUnknownOneFallsBackToTheFirst)
{
    Param(SoundFontGeneratorParameters::Preset).SetValue(generator, ParameterValue(std::string("Square Lead")));
    ASSERT_NE(generator->Preset(), nullptr);
    EXPECT_EQ(generator->Preset()->Name(), "Square Lead");
    // The bank itself loads here, so the unknown name is replaced by the first preset's, unlike
    // with a missing font.
    generator->SetSoundFont(SoundFontManager::BuiltInSoundUri, SoundFontManager::BuiltInSoundFontFilename,
                            "Long Gone Preset");
    EXPECT_EQ(generator->PresetName(), "Yamaha Grand Piano");
}

TEST_F(SoundFontGeneratorTest, MissingFontKeepsTheStoredNamesAndWarns)
{
    generator->SetSoundFont("/nowhere/at/all/gone.sf2", "gone.sf2", "Warm Pad");
    EXPECT_EQ(generator->Preset(), nullptr);
    EXPECT_EQ(generator->PresetName(), "Warm Pad");
    EXPECT_EQ(generator->SoundFontFilename(), "gone.sf2");
    EXPECT_EQ(Param(SoundFontGeneratorParameters::SoundFont).GetValue(generator).String(), "gone.sf2");
    const auto warnings = Param(SoundFontGeneratorParameters::SoundFont).GetWarnings(generator);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], SoundFontGeneratorParameters::ErrorLoadingSoundFontWarning.Value());
    EXPECT_FALSE(Param(SoundFontGeneratorParameters::Preset).IsEditable(generator));
    // With no bank to list, the stored name is the only item.
    EXPECT_EQ(Param(SoundFontGeneratorParameters::Preset).GetListItems(generator),
              std::vector<std::string>{"Warm Pad"});
}

TEST_F(SoundFontGeneratorTest, SavedValuesReloadAndHashingSkipsTheFontAndPreset)
{
    // Each call hashes into a new buffer, so nothing carries over from one result to the next.
    const auto hashOf = [](SoundFontGenerator& g) {
        ProjectHashBuffer buffer;
        g.SerializeParameterValues(buffer);
        return buffer.Hash();
    };
    Param(SoundFontGeneratorParameters::Preset).SetValue(generator, ParameterValue(std::string("Square Lead")));
    generator->SetPan(0.25f);
    const int32_t hash = hashOf(*generator);

    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    generator->SerializeParameterValues(save);
    SoundFontGenerator loaded;
    ProjectLoadBuffer load(&project, save.GetBufferSpan(), ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    loaded.SerializeParameterValues(load);
    EXPECT_EQ(loaded.SoundFontUri(), SoundFontManager::BuiltInSoundUri);
    EXPECT_EQ(loaded.PresetName(), "Square Lead");
    EXPECT_EQ(loaded.Pan(), 0.25f);
    ASSERT_NE(loaded.Preset(), nullptr);
    // The same pointer, not just an equal preset: both generators share one loaded object.
    EXPECT_EQ(loaded.Preset(), generator->Preset());

    // Only the font and preset change here while the pan stays at 0.25, so the hash must not move.
    generator->SetSoundFont("/elsewhere/x.sf2", "x.sf2", "Other");
    EXPECT_EQ(hashOf(*generator), hash);
    // The pan does count, which shows that the equal hashes above don't come from a hash that
    // ignores everything.
    generator->SetPan(-0.5f);
    EXPECT_NE(hashOf(*generator), hash);
    // Out of range: 7 is limited to 1.
    generator->SetPan(7.0f);
    EXPECT_EQ(generator->Pan(), 1.0f);
}

} // namespace
} // namespace ostra
