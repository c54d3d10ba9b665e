/*
 * Puts a ProjectExplorer into the controller fixture's scene and checks which object it shows,
 * which rows it builds and what view state it keeps. The fixture adds an instrument, a second song
 * and an instrument channel to the project before it opens the project view, so the tests share
 * one starting point. They then change the view through StartEdit calls, a simulated click,
 * explorer commands or events raised by hand. Results are read from the layout's controls and from
 * the shown object's type and id. Rows are fetched again after a rebuild, because the view
 * replaces them.
 */
#include <gtest/gtest.h>

#include "app/ControllerFixture.h"
#include "app/explorer/NavigationBar.h"
#include "app/explorer/ProjectExplorer.h"
#include "app/explorer/ProjectExplorerCommands.h"
#include "controls/accordion/AccordionButton.h"
#include "controls/layouts/LinearLayout.h"
#include "controls/widgets/Label.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/project/UndoRedoManager.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"

namespace ostra::testing {
namespace {

using Type = ExplorerObjectType;

class ProjectExplorerTest : public ControllerTest {
protected:
    // The model objects are created before StartEditProject, so the view it builds already lists
    // them.
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        explorer = std::make_unique<ProjectExplorer>(scene.window.Ctx());
        explorer->Move(500, 40, 480, 700);
        scene.root.AddControl(explorer.get());
        lead = P().CreateInstrument("Lead");
        lead->CreateGenerator(GeneratorType::Square);
        second = P().CreateSong("Second");
        channel = P().Songs()[0]->CreateChannel(ChannelType::Instrument, "Melody", lead)->AsInstrument();
        explorer->StartEditProject();
    }
    void TearDown() override
    {
        // The scene root was given a raw pointer, so the explorer leaves it before the unique_ptr
        // destroys the control, and both happen before the base fixture is torn down.
        scene.root.RemoveControl(explorer.get());
        explorer.reset();
        ControllerTest::TearDown();
    }
    Project& P() { return *app->Project(); }
    // The accordion rows of the view, in order.
    std::vector<AccordionButton*> Rows()
    {
        std::vector<AccordionButton*> rows;
        explorer->MainLayout().GetAllControlsOfType(rows, true);
        return rows;
    }
    std::vector<std::string> Headers()
    {
        // Only direct children of the layout are searched, and the cast drops those that are not
        // labels, such as the navigation bar.
        std::vector<std::string> headers;
        for (Control* c : explorer->MainLayout().Controls())
            if (auto* label = dynamic_cast<Label*>(c))
                headers.push_back(label->Text());
        return headers;
    }

    std::unique_ptr<ProjectExplorer> explorer;
    // Borrowed pointers to objects created in the project; the fixture never deletes them.
    Instrument* lead = nullptr;
    Song* second = nullptr;
    InstrumentChannel* channel = nullptr;
};

TEST_F(ProjectExplorerTest, ProjectViewRowsAndTheNavigationBar)
{
    EXPECT_EQ(Headers(), (std::vector<std::string>{ExplorerView::ProjectSettingsLabel, ExplorerView::SongListLabel,
                                                   ExplorerView::InstrumentListLabel, ExplorerView::SampleListLabel}));
    const auto rows = Rows();
    // General settings, two songs and the add row, one instrument and its add row, the add-sample row.
    ASSERT_EQ(rows.size(), 7u);
    // The indices follow from the count above: 0 settings, 1 and 2 songs, 3 add song, 4 the
    // instrument, 5 its add row, 6 add sample.
    EXPECT_EQ(rows[1]->Text(), P().Songs()[0]->Name());
    EXPECT_EQ(rows[1]->UserData(), P().Songs()[0].get());
    EXPECT_EQ(rows[4]->UserData(), lead);
    EXPECT_EQ(rows[3]->Style(), AccordionButtonStyle::Button);
    EXPECT_EQ(explorer->GetNavigationBar().Links().size(), 1u);
    // The first child of the layout is always the bar.
    EXPECT_EQ(explorer->MainLayout().Controls().front(), &explorer->GetNavigationBar());
}

TEST_F(ProjectExplorerTest, ClickingASongRowShowsItAndMakesItCurrentWithoutNavigatingAgain)
{
    std::vector<Song*> selected;
    // The sequencer answers a song change by selecting a channel of it.
    app->SelectedSongChanged.Subscribe([&](Song* song) {
        selected.push_back(song);
        // Raised while the click is still being handled. If the explorer followed this channel,
        // the type check below would find a channel instead of the song. The song needs at least
        // one channel here, since front() on an empty list is undefined.
        app->SelectedChannelChanged.Raise(song->Channels().front().get(), nullptr);
    });
    AccordionButton* row = Rows()[2];
    ASSERT_EQ(row->UserData(), second);
    scene.window.TickFrame(0.01f);
    Click(scene.window, row->WindowPosition() + Point(40, row->Height() / 2));
    // Comparing the whole list also catches a second, repeated selection of the same song.
    EXPECT_EQ(selected, (std::vector<Song*>{second}));
    EXPECT_EQ(explorer->ShownObjectType(), Type::Song);
    EXPECT_EQ(explorer->ShownObjectId(), second->Id());
    // The old rows outlive the click that rebuilt the view, until the next tick.
    scene.window.TickFrame(0.01f);
    ASSERT_EQ(explorer->GetNavigationBar().Links().size(), 2u);
    EXPECT_EQ(explorer->GetNavigationBar().Links()[1].Label, "Second");
}

TEST_F(ProjectExplorerTest, InstrumentGeneralSettingsStartCollapsedAndExpansionIsRemembered)
{
    explorer->StartEditInstrument(lead);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);  // general settings, the generator, add generator
    EXPECT_FALSE(rows[0]->IsExpanded());
    EXPECT_TRUE(rows[1]->IsExpanded());
    rows[1]->ToggleExpand();
    // Twenty frames of 0.02 s give the collapse 0.4 s to finish before the view is rebuilt.
    for (int i = 0; i < 20; i++)
        scene.window.TickFrame(0.02f);
    // The rebuild creates new rows, so a collapsed row afterwards can only come from what the
    // explorer remembered.
    explorer->RecreateControls(true, nullptr);
    EXPECT_FALSE(Rows()[1]->IsExpanded());
    // A project load forgets it.
    app->ProjectLoaded.Raise(&P());
    explorer->RecreateControls(true, nullptr);
    EXPECT_TRUE(Rows()[1]->IsExpanded());
}

// A shown object that no longer exists shows the project view: a delete
// from elsewhere, or an undo that takes the object away.
TEST_F(ProjectExplorerTest, MissingShownObjectsShowTheProjectView)
{
    explorer->StartEditInstrument(lead);
    ASSERT_EQ(explorer->ShownObjectType(), Type::Instrument);
    // No rebuild is requested after this call; the view has to leave the deleted instrument as a
    // result of the command itself.
    explorer->Commands().DeleteInstrument(lead);
    EXPECT_EQ(explorer->ShownObjectType(), Type::Project);
    EXPECT_EQ(explorer->ShownObjectId(), -1);

    // A song added, shown, then taken away by undo.
    explorer->Commands().AddSong();
    Song* added = P().Songs().back().get();
    explorer->StartEditSong(added);
    app->UndoRedoManager()->Undo();
    explorer->RecreateControls(true, nullptr);
    EXPECT_EQ(explorer->ShownObjectType(), Type::Project);
    // Four headers are the project view's sections, which shows that the controls were rebuilt and
    // not just the reported type.
    EXPECT_EQ(Headers().size(), 4u);

    // A channel deleted by another editor.
    explorer->StartEditChannel(P().Songs()[0]->Channels().back().get());
    ASSERT_EQ(explorer->ShownObjectType(), Type::Channel);
    Channel* shown = P().Songs()[0]->Channels().back().get();
    // Holding the result keeps the detached channel alive, so the pointer raised next still refers
    // to an existing object.
    auto removed = P().Songs()[0]->DetachChannel(shown);
    app->ObjectDeleted.Raise(shown);
    EXPECT_EQ(explorer->ShownObjectType(), Type::Project);
}

TEST_F(ProjectExplorerTest, ViewStateRoundTripReturnsToTheSameObjectAndScroll)
{
    explorer->StartEditChannel(channel);
    // A height of 120 makes the view shorter than its content, which leaves something to scroll.
    explorer->Resize(480, 120);
    explorer->RecreateControls(true, nullptr);
    explorer->SetScrollY(40);
    // Read back instead of assumed to be 40, so a limit applied by SetScrollY does not upset the
    // comparison.
    const int scroll = explorer->ScrollY();
    ProjectSaveBuffer saved(&P(), ProjectBufferFlags::UndoRedo);
    explorer->Serialize(saved, true);

    // Moving to another object and to scroll 0 first means that the values checked below must come
    // from the buffer.
    explorer->StartEditProject();
    explorer->SetScrollY(0);
    ProjectLoadBuffer load(&P(), saved.GetBufferSpan(), Project::CurrentVersion, ProjectBufferFlags::UndoRedo);
    // The same Serialize call saves or restores depending on the buffer it is given. The load
    // buffer reads from the span of the saved one, which must stay alive until here.
    explorer->Serialize(load, true);
    EXPECT_EQ(explorer->ShownObjectType(), Type::Channel);
    EXPECT_EQ(explorer->ShownObjectId(), channel->Id());
    EXPECT_EQ(explorer->ScrollY(), scroll);
}

} // namespace
} // namespace ostra::testing
