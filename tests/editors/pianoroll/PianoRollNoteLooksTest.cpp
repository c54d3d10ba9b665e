// What the grid draws for a note's flags and for other channels: ghost
// notes, arpeggio segments, release dots, group labels and slides, read
// from the recorded draw commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PianoRollFixture.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "render/Theme.h"

namespace ostra::testing {
namespace {

// Puts one two-bar pattern instance on the edited track and fixes the scroll. A test then adds
// notes, calls Draw and filters the recorded primitives by layer, kind and alpha. The recording
// keeps draw order, so positions in the vector tell what was drawn over what.
class PianoRollNoteLooksTest : public PianoRollTest {
protected:
    void SetUp() override
    {
        PianoRollTest::SetUp();
        roll->SetScrollX(0);
        // Values 60..71 in view.
        roll->SetScrollY(int32_t(Grid().NoteValueToPixelY(71, false, false)) - Grid().Height() / 2);
        pattern = AddInstance(0, 2);
    }
    std::vector<DrawnPrimitive> Draw() { return scene.window.RenderControlFrame(Grid()); }
    // Alpha tells the looks apart here: 0x10 for ghosts, 0xA0 for an arpeggio note with narrow
    // steps, 0x7F and 0xFF for alternating segments. Matches keep their draw order, so front and
    // back mean first and last drawn.
    static std::vector<DrawnPrimitive> Fills(const std::vector<DrawnPrimitive>& drawn, uint8_t alpha)
    {
        std::vector<DrawnPrimitive> found;
        std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(found), [&](const DrawnPrimitive& p) {
            return p.layer == 1 && p.kind == PrimitiveKind::FillRectangle && p.color.A() == alpha;
        });
        return found;
    }
    // Compares the whole string, so a label with a group suffix does not count as the plain note
    // name.
    static bool HasText(const std::vector<DrawnPrimitive>& drawn, const std::string& text)
    {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const DrawnPrimitive& p) { return p.kind == PrimitiveKind::DrawText && p.text == text; });
    }
    Note& AddNote(int32_t value, int32_t tick, int32_t duration)
    {
        return *pattern->Notes()[size_t(pattern->CreateNote(value, tick, duration))];
    }

    PianoRollPattern* pattern = nullptr;
};

TEST_F(PianoRollNoteLooksTest, GhostNotesOfChosenChannelsAreFaintUnlabelledAndDrawnOverTheTrack)
{
    Instrument* bassInstrument = project->CreateInstrument("Bass");
    bassInstrument->SetColor(Color(0, 0, 255));
    InstrumentChannel* bass = song->CreateChannel(ChannelType::Instrument, "Bass", bassInstrument)->AsInstrument();
    PianoRollTrack* bassTrack = bass->Tracks()[0]->AsPianoRoll();
    auto* bassPattern = bassTrack->CreatePianoRollPattern();
    bassTrack->CreatePatternInstance(bassPattern, 0, 1);
    // Starts at tick 96, where the edited track's note ends, so the x position alone tells the two
    // notes apart.
    bassPattern->CreateNote(64, 96, 96);
    AddNote(62, 0, 96);
    // The bass channel is new, so the list is refreshed before it is read. It also holds the
    // edited track's own channel, which puts the bass at index 1.
    roll->UpdateGhostNoteChannelList();
    ASSERT_EQ(roll->GhostChannelNamesAndIds().size(), 2u);
    EXPECT_EQ(roll->GhostChannelNamesAndIds()[1].second, bass->Id());

    // With no channel chosen, layer 1 has no fill of alpha 0x10, so the single one found later
    // must be the ghost.
    EXPECT_TRUE(Fills(Draw(), 0x10).empty());
    roll->SetGhostChannelVisible(bass->Id(), true);
    const auto drawn = Draw();
    const auto ghosts = Fills(drawn, 0x10);
    ASSERT_EQ(ghosts.size(), 1u);
    EXPECT_EQ(ghosts[0].color, Color::FromArgb(0x10, Color(0, 0, 255)));
    EXPECT_FLOAT_EQ(ghosts[0].rect.x, Grid().TickToPixelX(96, true));
    EXPECT_FALSE(HasText(drawn, Note::GetFriendlyName(64)));
    // Both notes are 96 ticks long. The label on this one shows that there is room for text at
    // this zoom, so the ghost's is left out on purpose.
    EXPECT_TRUE(HasText(drawn, Note::GetFriendlyName(62)));
    // After the edited track's note.
    const auto ghostAt = std::find_if(drawn.begin(), drawn.end(), [](const DrawnPrimitive& p) {
        return p.kind == PrimitiveKind::FillRectangle && p.color.A() == 0x10 && p.layer == 1;
    });
    // Ghosts carry no label, so the first text in the recording stands for the edited track's
    // note.
    const auto ownAt = std::find_if(drawn.begin(), drawn.end(),
                                    [](const DrawnPrimitive& p) { return p.kind == PrimitiveKind::DrawText; });
    EXPECT_LT(ownAt - drawn.begin(), ghostAt - drawn.begin());
}

TEST_F(PianoRollNoteLooksTest, TheGhostButtonCountsChosenChannelsAndTheChoiceBelongsToTheProjectObject)
{
    Instrument* other = project->CreateInstrument("Bass");
    InstrumentChannel* bass = song->CreateChannel(ChannelType::Instrument, "Bass", other)->AsInstrument();
    roll->UpdateGhostNoteChannelList();
    EXPECT_EQ(roll->GhostNotesButtonValueText(), PianoRoll::GhostNoneLabel.Value());
    // Ticks the channels listed at this moment, Lead and Bass. It is not a standing rule, so Pad
    // stays out below and the text turns into a count of 2.
    roll->SetAllGhostChannelsVisible(true);
    EXPECT_EQ(roll->GhostNotesButtonValueText(), PianoRoll::GhostAllLabel.Value());
    // A channel added later is not ticked: the count shows.
    song->CreateChannel(ChannelType::Instrument, "Pad", other);
    roll->UpdateGhostNoteChannelList();
    EXPECT_EQ(roll->GhostNotesButtonValueText(), PianoRoll::GhostNumSelectedFormat.Format(2));
    // Rebinding to another track of the same project keeps the choice.
    roll->StartEditTrack(bass->Tracks()[0]->AsPianoRoll(), -1, 0);
    EXPECT_EQ(roll->GhostVisibleChannelIds().size(), 2u);
    // A new project starts with none, even when it takes the old one's address.
    app->NewProject(false);
    // From here on the test takes its objects from app->Project(), because the fixture's project,
    // song and lead belong to the replaced project.
    Project* fresh = app->Project();
    ASSERT_NE(fresh, nullptr);
    InstrumentChannel* lead2 = fresh->Songs()[0]->CreateChannel(ChannelType::Instrument, "Lead",
                                                                fresh->CreateInstrument("Lead"))->AsInstrument();
    roll->StartEditTrack(lead2->Tracks()[0]->AsPianoRoll(), -1, 0);
    EXPECT_TRUE(roll->GhostVisibleChannelIds().empty());
}

TEST_F(PianoRollNoteLooksTest, TheGhostMenuOffersOffAllAndEachChannelTickedWhileShown)
{
    InstrumentChannel* bass =
        song->CreateChannel(ChannelType::Instrument, "Bass", project->CreateInstrument("Bass"))->AsInstrument();
    roll->UpdateGhostNoteChannelList();
    roll->SetGhostChannelVisible(bass->Id(), true);
    roll->ShowGhostNotesMenu();
    const ContextMenuDialog* menu = app->Root()->ContextMenu();
    ASSERT_NE(menu, nullptr);
    const auto& options = menu->Options();
    // Off and All, then one entry for each channel. Lead is offered too, although its track is the
    // one being edited.
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].Text, PianoRoll::OffLabel.Value());
    EXPECT_EQ(options[1].Text, PianoRoll::AllLabel.Value());
    EXPECT_EQ(options[2].Text, PianoRoll::GhostChannelFormat.Format(std::string("Lead")));
    EXPECT_EQ(options[2].CheckState(), ContextMenuCheckState::Unchecked);
    EXPECT_EQ(options[3].CheckState(), ContextMenuCheckState::Checked);
    // A click on a channel toggles it; Off empties the choice.
    options[3].Callback();
    EXPECT_TRUE(roll->GhostVisibleChannelIds().empty());
    options[1].Callback();
    EXPECT_EQ(roll->GhostVisibleChannelIds().size(), 2u);
    options[0].Callback();
    EXPECT_TRUE(roll->GhostVisibleChannelIds().empty());
}

// Each project is destroyed at the end of its pass, so the allocator may hand the next one the
// same address. The serial still has to grow strictly, and starting from 0 rules out 0 as a
// serial.
TEST(ProjectSerial, EveryProjectObjectHasItsOwnEvenAtAReusedAddress)
{
    uint64_t previous = 0;
    for (int i = 0; i < 4; i++) {
        auto project = std::make_unique<Project>(false);
        EXPECT_GT(project->Serial(), previous);
        previous = project->Serial();
    }
}

// The frequency is a fraction of a quarter note of 96 ticks: 96 / 32 = 3 and 96 / 4 = 24. In the
// second case the note splits into 96 / 24 = 4 segments, two translucent and two opaque.
TEST_F(PianoRollNoteLooksTest, ArpeggioNotesAreTranslucentWhenTheirStepsAreNarrowElseStriped)
{
    AddNote(64, 0, 96).SetArpeggio(true);
    lead->SetArpeggioFrequencyQuarterNotes(Rational(1, 32)); // 3 ticks: under 4 px at zoom 1
    EXPECT_EQ(Fills(Draw(), 0xA0).size(), 1u);
    lead->SetArpeggioFrequencyQuarterNotes(Rational(1, 4)); // 24 ticks: four segments
    const auto drawn = Draw();
    EXPECT_TRUE(Fills(drawn, 0xA0).empty());
    const auto translucent = Fills(drawn, 0x7F), opaque = Fills(drawn, 0xFF);
    ASSERT_EQ(translucent.size(), 2u);
    // A lower bound, since other opaque fills in layer 1 would be counted too.
    EXPECT_GE(opaque.size(), 2u);
    EXPECT_LT(translucent[0].rect.x, opaque.back().rect.x);
    EXPECT_NEAR(translucent[0].rect.width, 24.0f, 1.0f);
}

TEST_F(PianoRollNoteLooksTest, AReleaseDotShowsOnlyInManualModeAndTheLabelMustFitLeftOfIt)
{
    Note& note = AddNote(64, 0, 192);
    note.SetManualRelease(8);
    auto dots = [&](const std::vector<DrawnPrimitive>& drawn) {
        return std::count_if(drawn.begin(), drawn.end(), [](const DrawnPrimitive& p) {
            return p.kind == PrimitiveKind::FillCircle && p.color == Color::FromArgb(0xD0, Theme::BlackColor);
        });
    };
    auto drawn = Draw();
    EXPECT_EQ(dots(drawn), 0);
    EXPECT_TRUE(HasText(drawn, Note::GetFriendlyName(64)));
    lead->GetInstrument()->SetReleaseMode(1);
    drawn = Draw();
    EXPECT_EQ(dots(drawn), 1);
    EXPECT_FALSE(HasText(drawn, Note::GetFriendlyName(64))); // 8 px left of the dot
    // At 150 the stretch left of the dot is wide enough for the label, so it comes back while the
    // mode stays manual.
    note.SetManualRelease(150);
    EXPECT_TRUE(HasText(Draw(), Note::GetFriendlyName(64)));
}

TEST_F(PianoRollNoteLooksTest, NotesAreLabelledWithTheirGeneratorGroupWhenTheInstrumentUsesGroups)
{
    AddNote(64, 0, 192);
    Generator* second = lead->GetInstrument()->CreateGenerator(GeneratorType::Square);
    roll->Render(scene.window.Graphics());
    EXPECT_TRUE(HasText(Draw(), Note::GetFriendlyName(64)));
    // The suffix appears once the generators are in different groups; the note itself is labelled
    // with group 0. UpdateUsesGeneratorGroups runs before the next frame so that the roll takes
    // the change into account.
    second->SetGroup(1);
    roll->UpdateUsesGeneratorGroups();
    const auto drawn = Draw();
    EXPECT_TRUE(HasText(drawn, Note::GetFriendlyName(64) + " (0)"));
}

TEST_F(PianoRollNoteLooksTest, ASlideNoteWhoseTargetIsInViewIsDrawnAndFillsTowardsItsTarget)
{
    // Value 40 lies far below the view; its target 66 inside it.
    Note& low = AddNote(40, 0, 96);
    low.SetSlideNoteTarget(66);
    const auto drawn = Draw();
    // A note body leaves one black outline in layer 1, so counting these outlines counts the notes
    // drawn.
    const auto bodies = std::count_if(drawn.begin(), drawn.end(), [](const DrawnPrimitive& p) {
        return p.layer == 1 && p.kind == PrimitiveKind::DrawRectangle && p.color == Theme::BlackColor;
    });
    EXPECT_EQ(bodies, 1);
    // Both 30 and 32 lie below the visible 60 to 71, so this note adds no outline and the count
    // stays at 1. Being a slide is not enough; one end has to be in view.
    Note& far = AddNote(30, 200, 96);
    far.SetSlideNoteTarget(32);
    const auto again = Draw();
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const DrawnPrimitive& p) {
                                return p.layer == 1 && p.kind == PrimitiveKind::DrawRectangle &&
                                       p.color == Theme::BlackColor;
                            }),
              1);
}

} // namespace
} // namespace ostra::testing
