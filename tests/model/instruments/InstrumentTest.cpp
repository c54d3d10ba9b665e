/*
 * Tests instruments and the generators they own: saving and loading, the byte layout of a saw
 * record, editing the generator list, parameters and duplication. Save turns a whole project into
 * bytes and Load builds a new project from them, so most file tests compare bytes first and then
 * typed values. FillStack supplies an instrument whose generators differ from their defaults,
 * because a field lost on the way would otherwise look intact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "model/song/ChannelType.h"
#include "model/base/CorruptedDataError.h"
#include "model/envelopes/Envelope.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/song/InstrumentChannel.h"
#include "model/instruments/InstrumentParameters.h"
#include "model/base/Palette.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "generators/oscillators/SawGenerator.h"
#include "model/song/Song.h"
#include "generators/oscillators/SineGenerator.h"
#include "generators/oscillators/SquareGenerator.h"
#include "generators/oscillators/TriangleGenerator.h"

namespace ostra {
namespace {

std::vector<uint8_t> Save(Project& project, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    ProjectSaveBuffer save(&project, flags);
    project.Serialize(save);
    return save.GetBuffer();
}

// The flags must match those given to Save. Leftover bytes are checked here, so a reader that
// stops short fails in each test that loads successfully.
std::unique_ptr<Project> Load(const std::vector<uint8_t>& bytes, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    auto project = std::make_unique<Project>(false);
    ProjectLoadBuffer load(project.get(), bytes, ProjectBuffer::CurrentVersion, flags);
    project->Serialize(load);
    EXPECT_EQ(load.Remaining(), 0u);
    return project;
}

// Replaces every stored copy of one kind hash by another.
void ReplaceKind(std::vector<uint8_t>& bytes, HashName from, HashName to)
{
    uint8_t pattern[4], replacement[4];
    // Both hashes are copied as raw memory, the same form in which the search expects them in the
    // saved bytes. Both are 4 bytes long, so replacing one does not shift the data after it.
    std::memcpy(pattern, &from.hash, 4);
    std::memcpy(replacement, &to.hash, 4);
    auto found = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
    // Without a match the bytes would stay valid and the caller would load an unchanged project.
    ASSERT_NE(found, bytes.end());
    // The search resumes after the 4 bytes just written, so a replacement is never searched again.
    for (; found != bytes.end(); found = std::search(found + 4, bytes.end(), pattern, pattern + 4))
        std::copy(replacement, replacement + 4, found);
}

class InstrumentTest : public testing::Test {
protected:
    // One instrument holding every built kind, each with values off its defaults.
    Instrument* FillStack()
    {
        Instrument* lead = project.CreateInstrument("Lead");
        // The static casts in this function rely on each kind creating exactly that class. The
        // creation order also matters, since tests address these generators by index from 0 to 3.
        auto* saw = static_cast<SawGenerator*>(lead->CreateGenerator(GeneratorType::Saw));
        saw->SetSteps(5);
        saw->SetInverted(true);
        saw->SetPan(-0.25f);
        saw->BlipBufferSettings() = BlipBufferSettings(false, 1.5f, 9000.0f, 0.0f);
        saw->SetVolume(0.75f);
        saw->SetTranspose(-12.0f);
        saw->SetTune(0.3f);
        saw->SetBasePitch(60);
        auto* square = static_cast<SquareGenerator*>(lead->CreateGenerator(GeneratorType::Square));
        square->SetDuty(0.125f);
        square->SetGroup(2);
        square->SetBlendMode(1);
        square->SetBlendAlpha(0.5f);
        auto* triangle = static_cast<TriangleGenerator*>(lead->CreateGenerator(GeneratorType::Triangle));
        triangle->SetSteps(8);
        auto* sine = static_cast<SineGenerator*>(lead->CreateGenerator(GeneratorType::Sine));
        sine->SetPan(0.5f);
        return lead;
    }

    Project project;
};

TEST_F(InstrumentTest, EveryBuiltKindSavesAndLoadsBackEqual)
{
    FillStack();
    const std::vector<uint8_t> saved = Save(project);
    auto loaded = Load(saved);
    // Equal bytes prove that loading and saving agree with each other; the getters below prove
    // that the values also land in the right fields.
    EXPECT_EQ(Save(*loaded), saved);

    Instrument* lead = loaded->FindInstrument("Lead");
    ASSERT_NE(lead, nullptr);
    ASSERT_EQ(lead->Generators().size(), 4u);
    const auto& generators = lead->Generators();
    auto* saw = dynamic_cast<SawGenerator*>(generators[0].get());
    auto* square = dynamic_cast<SquareGenerator*>(generators[1].get());
    auto* triangle = dynamic_cast<TriangleGenerator*>(generators[2].get());
    auto* sine = dynamic_cast<SineGenerator*>(generators[3].get());
    // Fatal because each pointer is dereferenced below. The dynamic casts confirm that the stored
    // kind was turned back into the right class.
    ASSERT_TRUE(saw && square && triangle && sine);
    EXPECT_EQ(saw->Steps(), 5);
    EXPECT_TRUE(saw->Inverted());
    EXPECT_FLOAT_EQ(saw->Pan(), -0.25f);
    EXPECT_EQ(saw->BlipBufferSettings(), BlipBufferSettings(false, 1.5f, 9000.0f, 0.0f));
    EXPECT_FLOAT_EQ(saw->Volume(), 0.75f);
    EXPECT_FLOAT_EQ(saw->Transpose(), -12.0f);
    EXPECT_FLOAT_EQ(saw->Tune(), 0.3f);
    EXPECT_EQ(saw->BasePitch(), 60);
    EXPECT_FLOAT_EQ(square->Duty(), 0.125f);
    EXPECT_EQ(square->Group(), 2);
    EXPECT_EQ(square->BlendMode(), 1);
    EXPECT_FLOAT_EQ(square->BlendAlpha(), 0.5f);
    EXPECT_EQ(triangle->Steps(), 8);
    EXPECT_FLOAT_EQ(sine->Pan(), 0.5f);
    for (const auto& generator : generators) {
        EXPECT_EQ(generator->Instrument(), lead);
        // One envelope, not two: the stored envelope is read back without the default one that
        // user creation adds.
        EXPECT_EQ(generator->Envelopes().size(), 1u);
    }
}

TEST_F(InstrumentTest, ASavedSawEndsWithPolarityPanBandLimitingAndSteps)
{
    Instrument* lead = project.CreateInstrument("Lead");
    auto* saw = static_cast<SawGenerator*>(lead->CreateGenerator(GeneratorType::Saw));
    saw->SetSteps(7);
    saw->SetInverted(true);
    saw->SetPan(0.5f);
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    saw->Serialize(save);
    const std::vector<uint8_t> bytes = save.GetBuffer();
    ASSERT_GE(bytes.size(), 22u);
    // The tail is 22 bytes: one for polarity, four for pan, three floats of band limiting, one
    // more byte and four for steps. Counting from the end keeps the test independent of the length
    // of the shared fields before it.
    const uint8_t* tail = bytes.data() + bytes.size() - 22;
    float pan, trebleAtt, trebleFreq, bassFreq;
    int32_t steps;
    // memcpy is used because the value starts at offset 1, where reading through a float pointer
    // would be misaligned.
    std::memcpy(&pan, tail + 1, 4);
    std::memcpy(&trebleAtt, tail + 5, 4);
    std::memcpy(&trebleFreq, tail + 9, 4);
    std::memcpy(&bassFreq, tail + 13, 4);
    std::memcpy(&steps, tail + 18, 4);
    EXPECT_EQ(tail[0], 1);
    EXPECT_FLOAT_EQ(pan, 0.5f);
    // The test sets no band limiting, so this and the next two values are the defaults of a new
    // saw.
    EXPECT_FLOAT_EQ(trebleAtt, 0.56f);
    EXPECT_FLOAT_EQ(trebleFreq, 14000.0f);
    EXPECT_FLOAT_EQ(bassFreq, 16.0f);
    EXPECT_EQ(tail[17], 1);
    EXPECT_EQ(steps, 7);
}

TEST_F(InstrumentTest, LoadingStoresValuesWithoutClamping)
{
    Instrument* lead = project.CreateInstrument("Lead");
    auto* saved = static_cast<SquareGenerator*>(lead->CreateGenerator(GeneratorType::Square));
    ProjectSaveBuffer save(&project, ProjectBufferFlags::None);
    saved->Serialize(save);
    std::vector<uint8_t> bytes = save.GetBuffer();
    // The duty is the record's last value.
    const float outOfRange = 1.5f;
    // Writes straight into the record, past the setter, so the reader meets a duty that was never
    // stored through the normal route.
    std::memcpy(bytes.data() + bytes.size() - 4, &outOfRange, 4);
    SquareGenerator loaded;
    ProjectLoadBuffer load(&project, bytes, ProjectBuffer::CurrentVersion, ProjectBufferFlags::None);
    loaded.Serialize(load);
    EXPECT_EQ(load.Remaining(), 0u);
    EXPECT_FLOAT_EQ(loaded.Duty(), 1.5f);
    // The generator was default-constructed without an instrument, so this link can only come from
    // the record and the project given to the load buffer.
    EXPECT_EQ(loaded.Instrument(), lead);
    // Loading counts as a parameter change, so the version moves beyond that of the saved
    // generator.
    EXPECT_GT(loaded.ParametersPlayerVersion(), saved->ParametersPlayerVersion());
}

TEST_F(InstrumentTest, AFileNamingAnUnknownOrUnavailableKindFailsAsCorrupted)
{
    project.CreateInstrument("Lead")->CreateGenerator(GeneratorType::Saw);
    const std::vector<uint8_t> saved = Save(project);
    struct Case {
        HashName kind;
        const char* message;
    };
    // The first name is in no table, the second is a listed kind that cannot be created yet. Both
    // must end in CorruptedDataError, with a message that tells them apart.
    for (const Case& c : {Case{HashName("Theremin"), "unknown generator kind"}, Case{GeneratorType::NesNoise, "NesNoise"}}) {
        // Each case patches a fresh copy, because after the first replacement the saw hash would
        // no longer be found.
        std::vector<uint8_t> bytes = saved;
        ReplaceKind(bytes, GeneratorType::Saw, c.kind);
        try {
            Load(bytes);
            ADD_FAILURE() << "loaded a generator of kind " << c.kind.ToString();
        } catch (const CorruptedDataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(InstrumentTest, GeneratorsAreAddedRemovedAndReordered)
{
    Instrument* lead = project.CreateInstrument("Lead");
    EXPECT_EQ(lead->IconName(), "GeneratorDefault");
    EXPECT_EQ(lead->LargeIconName(), "GeneratorDefault_Large");
    EXPECT_EQ(lead->GetMaxGeneratorGroup(), 0);
    std::vector<Color> colors(128, Color::FromArgb(0x12345678));
    // With no generators there is nothing to colour: the call returns false and leaves the
    // caller's 128 entries as they were.
    EXPECT_FALSE(lead->GetKeyColors(colors));
    EXPECT_EQ(colors[60], Color::FromArgb(0x12345678));

    Generator* square = lead->CreateGenerator(GeneratorType::Square);
    Generator* saw = lead->CreateGenerator(GeneratorType::Saw);
    Generator* sine = lead->CreateGenerator(GeneratorType::Sine);
    // The instrument shows the icon of its first generator, so reordering changes it further down.
    EXPECT_EQ(lead->IconName(), "GeneratorSquare");
    EXPECT_EQ(lead->LargeIconName(), "GeneratorSquare_Large");
    EXPECT_NE(square->Id(), saw->Id());
    EXPECT_EQ(lead->FindGenerator(saw->Id()), saw);
    EXPECT_EQ(lead->FindParameterController(saw->Id()), saw);
    // The search includes the instrument itself, which is a parameter controller alongside its
    // generators.
    EXPECT_EQ(lead->FindParameterController(lead->Id()), lead);
    EXPECT_EQ(lead->FindEnvelope(sine->Envelopes()[0]->Id()), sine->Envelopes()[0].get());
    EXPECT_EQ(lead->FindGeneratorOfType<SineGenerator>(), sine);
    // Searching by base class returns the first match in list order, which is the square at index
    // 0.
    EXPECT_EQ(lead->FindGeneratorOfType<OscillatorBase>(), square);
    EXPECT_GE(lead->FindLargestUniqueId(), sine->Envelopes()[0]->Id());

    // Moves the last entry to the front: square, saw, sine becomes sine, square, saw, which puts
    // the square at index 1.
    lead->ReorderGenerator(2, 0);
    EXPECT_EQ(lead->Generators()[0].get(), sine);
    EXPECT_EQ(lead->IconName(), "GeneratorSine");
    EXPECT_EQ(square->IndexInInstrument(), 1);

    // Ownership passes to the caller, so this variable keeps the square alive for the checks
    // below. The generator is detached, and deleting it a second time finds nothing and returns
    // null.
    auto removed = lead->DeleteGenerator(square);
    ASSERT_EQ(removed.get(), square);
    EXPECT_EQ(square->Instrument(), nullptr);
    EXPECT_EQ(square->IndexInInstrument(), -1);
    EXPECT_EQ(lead->Generators().size(), 2u);
    EXPECT_EQ(lead->FindGenerator(square->Id()), nullptr);
    EXPECT_EQ(lead->DeleteGenerator(square), nullptr);
}

TEST_F(InstrumentTest, ChannelsPlayingTheInstrumentGainAndLoseTheGeneratorsPerNoteParameters)
{
    Project withSong(true);
    Instrument* lead = withSong.CreateInstrument("Lead");
    // The channel exists before the generator, so it must pick up the per-note parameters when the
    // generator is added, not when the channel is created.
    auto* channel = dynamic_cast<InstrumentChannel*>(
        withSong.Songs()[0]->CreateChannel(ChannelType::Instrument, "Lead", lead));
    ASSERT_NE(channel, nullptr);
    Generator* saw = lead->CreateGenerator(GeneratorType::Saw);
    for (HashName id : {GeneratorParameters::PerNoteVelocity, GeneratorParameters::PerNoteTune,
                        GeneratorParameters::PerNoteAfterTouch, GeneratorParameters::PerNoteGeneratorGroup,
                        GeneratorParameters::PerNotePan})
        EXPECT_TRUE(channel->HasPerNoteParameter(ControllerParamId(saw->Id(), id))) << id.ToString();
    EXPECT_FALSE(channel->HasPerNoteParameter(ControllerParamId(saw->Id(), GeneratorParameters::Volume)));
    // The result has to be held, because the next line still reads the id through saw.
    auto removed = lead->DeleteGenerator(saw);
    EXPECT_FALSE(channel->HasPerNoteParameter(ControllerParamId(saw->Id(), GeneratorParameters::PerNoteVelocity)));
}

TEST_F(InstrumentTest, DisplayNamesCarryTheGroupOnlyWhenGroupsAreUsed)
{
    Instrument* lead = project.CreateInstrument("Lead");
    Generator* saw = lead->CreateGenerator(GeneratorType::Saw);
    Generator* sine = lead->CreateGenerator(GeneratorType::Sine);
    EXPECT_EQ(saw->DisplayName(), saw->LocalizedTypeName().Value());
    // One generator outside group 0 is enough to make groups visible on the others, so the saw
    // gains "(Group 0)" without being changed.
    sine->SetGroup(2);
    EXPECT_EQ(lead->GetMaxGeneratorGroup(), 2);
    EXPECT_EQ(saw->DisplayName(), saw->LocalizedTypeName().Value() + " (Group 0)");
    EXPECT_EQ(sine->DisplayName(), sine->LocalizedTypeName().Value() + " (Group 2)");
    EXPECT_EQ(Instrument::GetGroupGeneratorMask(3), 8u);
    // The mask is a single bit in 32, and the group wraps around: 3 gives 1 << 3 = 8, while 33
    // becomes 1 and gives 2.
    EXPECT_EQ(Instrument::GetGroupGeneratorMask(33), 2u);
}

TEST_F(InstrumentTest, NameParameterTrimsAndKeepsNamesUnique)
{
    Instrument* lead = project.CreateInstrument("Lead");
    project.CreateInstrument("Bass");
    ParameterInfo& name = *lead->Parameters().Find(InstrumentParameters::Name);
    name.SetValue(lead, "  Pad  ");
    EXPECT_EQ(lead->Name(), "Pad");
    // Trimming comes before the uniqueness check, so " Bass " collides with the existing Bass. A
    // name that is taken or blank is ignored and the old one stays.
    name.SetValue(lead, " Bass ");
    EXPECT_EQ(lead->Name(), "Pad");
    name.SetValue(lead, "   ");
    EXPECT_EQ(lead->Name(), "Pad");
    // Creating an instrument under a name already in use returns null instead of throwing or
    // picking another name.
    EXPECT_EQ(project.CreateInstrument("Pad"), nullptr);
}

TEST_F(InstrumentTest, InstrumentParametersStoreAndClampAsExpected)
{
    Instrument* lead = project.CreateInstrument("Lead");
    const ParameterSet& set = lead->Parameters();
    EXPECT_EQ(set.Id(), HashName("Instrument").hash);
    // Fatal because the set is addressed by position below; the order of these four parameters is
    // part of what is checked.
    ASSERT_EQ(set.Count(), 4);
    EXPECT_EQ(set[0].Id(), InstrumentParameters::Name.hash);
    EXPECT_EQ(set[0].DefaultValue(), ParameterValue("Instrument"));
    EXPECT_EQ(set[1].DefaultValue(), ParameterValue(Color::FromArgb(int32_t(0xFFCBC0FF))));
    EXPECT_EQ(set[2].DefaultValue(), ParameterValue(int32_t(3)));
    EXPECT_EQ(set[3].Column(), 1);
    EXPECT_EQ(lead->EmergencyKillDelay(), 3);

    // A float given to this integer parameter is rounded, not cut off, so 12.5 is stored as 13.
    set[2].SetValue(lead, 12.5f);
    EXPECT_EQ(lead->EmergencyKillDelay(), 13);
    // The list has two items, so the value is limited to 0 or 1: 5 becomes 1 and -1 becomes 0.
    set[3].SetValue(lead, int32_t(5));
    EXPECT_EQ(lead->ReleaseMode(), 1);
    set[3].SetValue(lead, -1.0f);
    EXPECT_EQ(lead->ReleaseMode(), 0);
    EXPECT_EQ(set[3].GetListItems(lead).size(), 2u);
}

TEST_F(InstrumentTest, UndoSnapshotsKeepTheExactColourWhileFilesSnapToThePalette)
{
    Instrument* lead = project.CreateInstrument("Lead");
    const Color offPalette = Color::FromArgb(int32_t(0xFF010203));
    lead->SetColor(offPalette);
    auto fromFile = Load(Save(project));
    EXPECT_EQ(fromFile->FindInstrument("Lead")->GetColor(), Palette::GetClosestMatchingColor(offPalette));
    // The flag is passed to both Save and Load. Undo has to restore exactly what the user had, so
    // the colour must not be moved to the nearest palette entry as it is for files.
    auto fromUndo = Load(Save(project, ProjectBufferFlags::UndoRedo), ProjectBufferFlags::UndoRedo);
    EXPECT_EQ(fromUndo->FindInstrument("Lead")->GetColor(), offPalette);
}

TEST_F(InstrumentTest, DuplicatesGetFreshIdsForEveryGeneratorAndEnvelope)
{
    Instrument* lead = FillStack();
    Instrument* copy = project.DuplicateInstrument(*lead);
    ASSERT_EQ(copy->Generators().size(), lead->Generators().size());
    for (size_t i = 0; i < copy->Generators().size(); ++i) {
        const Generator& original = *lead->Generators()[i];
        const Generator& duplicate = *copy->Generators()[i];
        // Ids identify generators and envelopes in lookups, so a copy that kept the old ones would
        // be confused with the original.
        EXPECT_NE(duplicate.Id(), original.Id());
        EXPECT_NE(duplicate.Envelopes()[0]->Id(), original.Envelopes()[0]->Id());
        EXPECT_EQ(duplicate.Instrument(), copy);
        EXPECT_EQ(duplicate.TypeName(), original.TypeName());
    }
    // Comparing one value that differs from its default shows that settings are copied too, not
    // only the kinds.
    EXPECT_EQ(static_cast<const SawGenerator&>(*copy->Generators()[0]).Steps(), 5);
}

} // namespace
} // namespace ostra
