// The committed project the note editor's window tests open: four bars of
// 4/4 at 120 BPM, a "Lead" instrument with one square voice on a "Lead"
// channel whose only piano-roll track is empty, offering the voice's
// per-note tune. OSTRA_REGENERATE_GOLDEN=1 rewrites it from the builder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/base/Palette.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorParameters.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectFile.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/MasterChannel.h"
#include "model/song/PianoRollTrack.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

const std::string FixturePath = std::string(OSTRA_SOURCE_DIR) + "/tests/editors/fixtures/pianoroll.osp";

bool Regenerating()
{
    const char* flag = std::getenv("OSTRA_REGENERATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

void WritePianoRollFixture(const std::string& path)
{
    Project project(true);
    Song& song = *project.Songs()[0];
    song.SetLengthInBars(4);
    song.GetMasterChannel()->SetBpm(120.0f);
    Instrument* lead = project.CreateInstrument("Lead");
    lead->SetColor(Color::FromArgb(int32_t(0xFFFF8000u)));
    Generator* square = lead->CreateGenerator(GeneratorType::Square);
    auto* channel = static_cast<InstrumentChannel*>(song.CreateChannel(ChannelType::Instrument, "Lead", lead));
    // The square voice may already make its tune a mandatory per-note value.
    if (!channel->HasPerNoteParameter(ControllerParamId(square->Id(), GeneratorParameters::PerNoteTune)))
        channel->AddPerNoteParameter(*square, *square->Parameters().Find(GeneratorParameters::PerNoteTune));
    ASSERT_TRUE(ProjectFile::Save(project, path));
}

TEST(PianoRollFixtureFile, HoldsOneEmptyLeadTrackOfFourBarsOfferingPerNoteTune)
{
    if (Regenerating())
        WritePianoRollFixture(FixturePath);
    std::string error;
    std::unique_ptr<Project> project = ProjectFile::Load(FixturePath, error);
    ASSERT_NE(project, nullptr) << error;
    Song& song = *project->Songs()[0];
    EXPECT_EQ(song.LengthInBars(), 4);
    EXPECT_FLOAT_EQ(song.GetMasterChannel()->Bpm(), 120.0f);
    // The master channel and the lead.
    ASSERT_EQ(song.Channels().size(), 2u);
    InstrumentChannel* channel = nullptr;
    for (const auto& each : song.Channels())
        if (each->AsInstrument())
            channel = each->AsInstrument();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Name(), "Lead");
    ASSERT_NE(channel->GetInstrument(), nullptr);
    EXPECT_EQ(channel->GetInstrument()->Name(), "Lead");
    // Loading snaps an instrument's colour to the palette.
    EXPECT_EQ(channel->GetInstrument()->GetColor(), Palette::GetClosestMatchingColor(Color::FromArgb(int32_t(0xFFFF8000u))));
    ASSERT_EQ(channel->GetInstrument()->Generators().size(), 1u);
    EXPECT_EQ(channel->GetInstrument()->Generators()[0]->TypeName(), GeneratorType::Square);
    ASSERT_EQ(channel->Tracks().size(), 1u);
    ASSERT_NE(channel->Tracks()[0]->AsPianoRoll(), nullptr);
    EXPECT_TRUE(channel->Tracks()[0]->AsPianoRoll()->PatternInstances().empty());
    EXPECT_TRUE(channel->HasPerNoteParameter(GeneratorParameters::PerNoteTune));
}

} // namespace
} // namespace ostra
