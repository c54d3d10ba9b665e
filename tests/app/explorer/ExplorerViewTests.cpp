/*
 * Checks how a project and the type and id of the shown object are turned into the explorer's
 * content: sections with headers and rows, plus the links that lead from the project down to that
 * object. ExplorerProject supplies a small model, with an instrument that has room for one more
 * generator and a channel without an instrument. The tests build a view from it and compare plain
 * data, so no window or control is needed. A view has to be built again to show a change in the
 * model.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/explorer/ExplorerView.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::testing {
namespace {

using K = ExplorerRowKind;
using V = ExplorerView;

// Members are initialised in the order written, so `project` has to stay first: the pointers after
// it lead into it. Rows are compared with these same pointers, so the project must outlive the
// views.
struct ExplorerProject {
    Project project{true};
    // A project made with `true` already has a song, which puts `second` at index 1.
    Song* first = project.Songs()[0].get();
    Song* second = project.CreateSong("Second");
    Instrument* lead = project.CreateInstrument("Lead");
    Instrument* full = project.CreateInstrument("Full");
    Sample* sample = project.CreateSample("Kick");
    InstrumentChannel* played = nullptr;
    Channel* empty = nullptr;

    ExplorerProject()
    {
        lead->CreateGenerator(GeneratorType::Square);
        lead->CreateGenerator(GeneratorType::Saw);
        // Stops one short of the limit: with MaxGenerators at 64 this makes 63, and the limit test
        // adds the last one itself.
        for (int i = 0; i < Instrument::MaxGenerators - 1; i++)
            full->CreateGenerator(GeneratorType::Sine);
        played = first->CreateChannel(ChannelType::Instrument, "Melody", lead)->AsInstrument();
        played->CreateEffect(EffectType::Delay);
        // Has no instrument, so the channel view can be tested without its instrument section.
        empty = first->CreateChannel(ChannelType::Instrument, "Silent", nullptr);
    }
};

// Reduces a section to its row kinds, so one comparison covers their number and their order.
std::vector<K> Kinds(const ExplorerSection& section)
{
    std::vector<K> kinds;
    for (const auto& row : section.rows)
        kinds.push_back(row.kind);
    return kinds;
}

std::vector<std::string> Headers(const ExplorerView& view)
{
    std::vector<std::string> headers;
    for (const auto& section : view.sections)
        headers.push_back(section.header);
    return headers;
}

TEST(ExplorerViewTests, ProjectViewListsSongsInstrumentsAndSamplesWithTheirAddRows)
{
    ExplorerProject p;
    // -1 is the id that goes with the project view, which shows no single object.
    const ExplorerView view = V::Build(p.project, ExplorerObjectType::Project, -1);
    EXPECT_EQ(Headers(view), (std::vector<std::string>{V::ProjectSettingsLabel, V::SongListLabel,
                                                       V::InstrumentListLabel, V::SampleListLabel}));
    EXPECT_EQ(Kinds(view.sections[0]), (std::vector<K>{K::GeneralSettings}));
    EXPECT_EQ(Kinds(view.sections[1]), (std::vector<K>{K::Song, K::Song, K::AddSong}));
    EXPECT_EQ(Kinds(view.sections[2]), (std::vector<K>{K::Instrument, K::Instrument, K::AddInstrument}));
    EXPECT_EQ(Kinds(view.sections[3]), (std::vector<K>{K::Sample, K::AddSample}));
    EXPECT_EQ(view.sections[1].list, ExplorerList::Songs);

    // The songs come first in their section and the add row last, so rows[1] is the second song.
    const ExplorerRow& song = view.sections[1].rows[1];
    EXPECT_EQ(song.text, "Second");
    EXPECT_EQ(song.object, p.second);
    EXPECT_EQ(song.style, ExplorerRowStyle::Navigate);
    EXPECT_TRUE(song.reorder && song.menu);
    // Two songs: the right-click hint is there.
    EXPECT_EQ(song.tooltip, "<MouseLeft> " + V::GoToSongAndMakeCurrentTooltip.Value() + " - <MouseRight> " +
                                V::MoreOptionsTooltips.Value());
    const ExplorerRow& sample = view.sections[3].rows[0];
    // The description is asked from the sample itself, so the test doesn't depend on its wording.
    EXPECT_EQ(sample.drawnText, "Kick (" + p.sample->GetLocalizedDescription(false) + ")");
    EXPECT_EQ(sample.image, "GeneratorSample");
    const ExplorerRow& add = view.sections[1].rows.back();
    EXPECT_EQ(add.image, "AccordionAdd");
    EXPECT_EQ(add.object, nullptr);
    EXPECT_EQ(add.style, ExplorerRowStyle::Button);
    // The path has one link for each level down to the shown object; here that is the project
    // alone.
    EXPECT_EQ(view.links.size(), 1u);
}

TEST(ExplorerViewTests, OneSongShowsNoRightClickHint)
{
    Project project{true};
    const ExplorerView view = V::Build(project, ExplorerObjectType::Project, -1);
    // The whole tooltip is compared, so a right-click part would make this fail.
    EXPECT_EQ(view.sections[1].rows[0].tooltip, "<MouseLeft> " + V::GoToSongAndMakeCurrentTooltip.Value());
}

TEST(ExplorerViewTests, SongViewListsItsChannelsWithoutReorderOrMenu)
{
    ExplorerProject p;
    const ExplorerView view = V::Build(p.project, ExplorerObjectType::Song, p.first->Id());
    EXPECT_EQ(Headers(view), (std::vector<std::string>{V::SongSettingsLabel, V::ChannelListLabel}));
    // The count comes from the model, since the song may hold more channels than the fixture adds.
    // The comparison also shows that no add row follows them.
    ASSERT_EQ(Kinds(view.sections[1]), std::vector<K>(p.first->Channels().size(), K::Channel));
    for (const auto& row : view.sections[1].rows)
        EXPECT_FALSE(row.reorder || row.menu);
    EXPECT_EQ(view.sections[0].rows[0].controller, p.first);
    ASSERT_EQ(view.links.size(), 2u);
    EXPECT_EQ(view.links[1].label, p.first->Name());
    EXPECT_EQ(view.links[1].tooltip, V::NavSongTooltip.Format(p.first->Name()));
}

TEST(ExplorerViewTests, ChannelViewShowsItsInstrumentFirstAndGivesThePanelsTheChannel)
{
    ExplorerProject p;
    const ExplorerView view = V::Build(p.project, ExplorerObjectType::Channel, p.played->Id());
    ASSERT_EQ(view.sections.size(), 2u);
    // The colour stands as a tag inside the header text, which is why colorTags has to be set for
    // this section; the instrument view has a plain header and leaves it off.
    EXPECT_EQ(view.sections[0].header, "Instrument <" + p.lead->GetColor().ToHexString() + ">Lead");
    EXPECT_TRUE(view.sections[0].colorTags);
    EXPECT_EQ(Kinds(view.sections[0]), (std::vector<K>{K::GeneralSettings, K::Generator, K::Generator, K::AddGenerator}));
    // The instrument's own panel gets no channel; its generators' panels do.
    EXPECT_EQ(view.sections[0].rows[0].panelChannel, nullptr);
    EXPECT_EQ(view.sections[0].rows[1].panelChannel, p.played);
    EXPECT_EQ(view.sections[0].rows[1].drawnText, p.lead->Generators()[0]->DisplayName());
    EXPECT_EQ(view.sections[1].header, V::ChannelSettingsLabel.Value());
    EXPECT_EQ(Kinds(view.sections[1]), (std::vector<K>{K::GeneralSettings, K::Effect, K::AddEffect}));
    EXPECT_EQ(view.sections[1].rows[0].panelChannel, p.played);
    EXPECT_EQ(view.sections[1].list, ExplorerList::Effects);
    // The add row stands for no existing object, so it names the channel that is to receive the
    // new effect.
    EXPECT_EQ(view.sections[1].rows.back().addTarget, p.played);
    // Project, song and channel: one level more than in the song view.
    ASSERT_EQ(view.links.size(), 3u);
    EXPECT_EQ(view.links[1].label, p.first->Name());
    EXPECT_EQ(view.links[2].label, "Melody");

    // Without an instrument only the channel section is left.
    const ExplorerView silent = V::Build(p.project, ExplorerObjectType::Channel, p.empty->Id());
    EXPECT_EQ(Headers(silent), (std::vector<std::string>{V::ChannelSettingsLabel}));
    EXPECT_EQ(Kinds(silent.sections[0]), (std::vector<K>{K::GeneralSettings, K::AddEffect}));
}

TEST(ExplorerViewTests, AddGeneratorRowOnlyBelowSixtyFourGenerators)
{
    ExplorerProject p;
    // Pins the number the rest relies on, since the fixture counts from MaxGenerators while the
    // sums below are written out.
    ASSERT_EQ(p.full->Generators().size(), 63u);
    // Returns a copy of the rows, because the view they come from is gone when the call ends. Each
    // call builds a new view, so the generator added below shows up.
    const auto rows = [&] { return V::Build(p.project, ExplorerObjectType::Instrument, p.full->Id()).sections[0].rows; };
    // One settings row, 63 generators and the add row make 65. The 64th generator then takes the
    // place of the add row, so the total stays 65 and the kind of the last row tells the two
    // apart.
    EXPECT_EQ(rows().size(), 1u + 63u + 1u);
    EXPECT_EQ(rows().back().kind, K::AddGenerator);
    p.full->CreateGenerator(GeneratorType::Sine);
    EXPECT_EQ(rows().size(), 1u + 64u);
    EXPECT_EQ(rows().back().kind, K::Generator);
}

TEST(ExplorerViewTests, InstrumentViewUsesItsOwnHeaderAndCollapsedTooltips)
{
    ExplorerProject p;
    const ExplorerView view = V::Build(p.project, ExplorerObjectType::Instrument, p.lead->Id());
    EXPECT_EQ(Headers(view), (std::vector<std::string>{V::InstrumentSettingsLabel}));
    EXPECT_FALSE(view.sections[0].colorTags);
    // rows[0] is the settings row, so this is the first generator.
    EXPECT_EQ(view.sections[0].rows[1].tooltip,
              "<MouseLeft> " + V::ExpandTooltip.Value() + " - <MouseRight> " + V::MoreOptionsTooltips.Value());
    EXPECT_EQ(view.sections[0].rows.back().foreColor, p.lead->GetColor());
    ASSERT_EQ(view.links.size(), 2u);
    EXPECT_EQ(view.links[1].icon, p.lead->IconName());
}

// A shown object that is gone falls back to the project view instead of
// building a view from nothing.
TEST(ExplorerViewTests, MissingObjectShowsTheProjectView)
{
    ExplorerProject p;
    for (ExplorerObjectType type : {ExplorerObjectType::Song, ExplorerObjectType::Channel,
                                    ExplorerObjectType::Instrument, ExplorerObjectType::Sample}) {
        SCOPED_TRACE(int(type));
        // 99999 stands for an id that no object of this small project has.
        const ExplorerView view = V::Build(p.project, type, 99999);
        EXPECT_EQ(view.type, ExplorerObjectType::Project);
        // Type and id are reset together, so the result matches a view asked for with Project and
        // -1.
        EXPECT_EQ(view.id, -1);
        EXPECT_EQ(view.sections.size(), 4u);
        EXPECT_EQ(view.links.size(), 1u);
    }
    // An id of another kind is missing too.
    EXPECT_EQ(V::Build(p.project, ExplorerObjectType::Song, p.lead->Id()).type, ExplorerObjectType::Project);
}

TEST(ExplorerViewTests, MouseTooltipForms)
{
    EXPECT_EQ(V::MakeMouseTooltip("Go"), "<MouseLeft> Go");
    EXPECT_EQ(V::MakeMouseTooltip("Go", "More"), "<MouseLeft> Go - <MouseRight> More");
    // The empty second argument leaves out the right-click part, so the drag mark can be checked
    // alone.
    EXPECT_EQ(V::MakeMouseTooltip("Move", {}, true), "<MouseLeft><Drag> Move");
}

} // namespace
} // namespace ostra::testing
