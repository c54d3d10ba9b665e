/*
 * Opens the picker dialog in its different modes and checks the pages it offers, which button is
 * selected, when the accept button shows and what the caller gets back on closing. PickerScene
 * supplies the window, a project with one filled and one empty instrument, and the fields that
 * receive the outcome. A test calls Show, acts on the returned dialog, then reads result, kind and
 * chosen. Those fields are written only from the dialog's callback, so a result of None means that
 * the callback has not run yet.
 */
#include <gtest/gtest.h>

#include "app/RootFixture.h"
#include "app/picker/GeneratorEffectDialog.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/LargeButton.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra::testing {
namespace {

using Mode = GeneratorEffectMode;

// Declaration order matters: the scene exists before any dialog is made in its window, and the
// project before the two instruments that are created from it.
struct PickerScene {
    RootScene scene{Point(1200, 900)};
    Project project{true};
    Instrument* lead = project.CreateInstrument("Lead");
    Instrument* empty = project.CreateInstrument("Empty");
    DialogResult result = DialogResult::None;
    HashName kind;
    Instrument* chosen = nullptr;

    // One instrument gets two generators and the other stays without, so both forms of the button
    // description occur.
    PickerScene()
    {
        lead->CreateGenerator(GeneratorType::Square);
        lead->CreateGenerator(GeneratorType::Saw);
    }
    // The callback copies the selection into the scene at closing time, so tests can check the
    // outcome without asking the dialog again.
    GeneratorEffectDialog* Show(Mode mode, Project* p, Instrument* current = nullptr)
    {
        auto* dialog = GeneratorEffectDialog::Create(scene.window, mode, p, current);
        dialog->ShowDialogAsync([this, dialog](DialogResult r) {
            result = r;
            kind = dialog->SelectedTypeName();
            chosen = dialog->SelectedExistingInstrument();
        });
        // Lets the opening transition finish, so callers work on a dialog at rest.
        scene.SettleTransitions();
        return dialog;
    }
    // Counts over every page, shown or not, because a stale selection could sit on a hidden page.
    // Each selected button adds 1.
    static int SelectedCount(const GeneratorEffectDialog& d)
    {
        int count = 0;
        for (int p = 0; p < d.PageCount(); p++)
            for (const LargeButton* b : d.PageButtons(p))
                count += b->Selected();
        return count;
    }
};

TEST(GeneratorEffectDialogTests, NewChannelWithInstrumentsOpensOnTheFirstKindPageBelowTheInstruments)
{
    PickerScene s;
    GeneratorEffectDialog* d = s.Show(Mode::NewChannelWithExistingInstruments, &s.project);
    // Page 0 holds the instruments, so the first category of kinds is page 1 and the total is one
    // more than the category count.
    EXPECT_EQ(d->CurrentPage(), 1);
    EXPECT_EQ(d->PageTitle(0), GeneratorEffectDialog::ExistingInstrumentCategory.Value());
    EXPECT_EQ(d->PageTitle(1), GeneratorType::LocalizedCategoryNames[0].Value());
    EXPECT_EQ(d->PageCount(), 1 + GeneratorType::CategoryCount);
    EXPECT_EQ(d->Title(), GeneratorEffectDialog::NewChannelWithExistingInstruments.Value());
    // Nothing is chosen yet, so there is nothing to accept.
    EXPECT_FALSE(d->AcceptButton()->Visible());
    // Both instruments, with their generators' names or the empty text.
    ASSERT_EQ(d->PageButtons(0).size(), 2u);
    // The names appear in the order in which the constructor created the generators: Square, then
    // Saw.
    EXPECT_EQ(d->ButtonDescription(0, 0), GeneratorType::LocalizedNames[GeneratorType::GetIndexForName(GeneratorType::Square)].Value() +
                                              ", " +
                                              GeneratorType::LocalizedNames[GeneratorType::GetIndexForName(GeneratorType::Saw)].Value());
    EXPECT_EQ(d->ButtonDescription(0, 1), GeneratorEffectDialog::EmptyInstrumentLabel.Value());
}

TEST(GeneratorEffectDialogTests, ChangeInstrumentShowsTheCurrentOneSelectedAndTheAcceptButtonOnlyAfterAClick)
{
    PickerScene s;
    GeneratorEffectDialog* d = s.Show(Mode::ChangeInstrument, &s.project, s.lead);
    EXPECT_EQ(d->CurrentPage(), 0);
    // The current instrument, lead, was created first and is therefore button 0. Being preselected
    // does not count as a choice: the accept button stays hidden.
    EXPECT_TRUE(d->PageButtons(0)[0]->Selected());
    EXPECT_FALSE(d->AcceptButton()->Visible());
    EXPECT_EQ(d->AcceptButton()->Text(), GeneratorEffectDialog::ChangeLabel.Value());
    // Calls the click handler directly with page 0, button 1, which is the empty instrument.
    d->Page_PropertyClicked(0, 1);
    EXPECT_TRUE(d->AcceptButton()->Visible());
    d->AcceptButton()->TriggerClick();
    EXPECT_EQ(s.result, DialogResult::OK);
    EXPECT_EQ(s.chosen, s.empty);
    // Choosing an instrument leaves the kind empty; the two outcomes exclude each other.
    EXPECT_TRUE(s.kind.IsEmpty());

    // Without instruments only the kind pages are offered.
    Project bare{true};
    GeneratorEffectDialog* kinds = s.Show(Mode::ChangeInstrument, &bare, nullptr);
    EXPECT_EQ(kinds->PageCount(), GeneratorType::CategoryCount);
    EXPECT_EQ(kinds->PageTitle(0), GeneratorType::LocalizedCategoryNames[0].Value());
}

TEST(GeneratorEffectDialogTests, SelectionIsExclusiveAcrossPagesAndTheChosenKindIsReported)
{
    PickerScene s;
    GeneratorEffectDialog* d = s.Show(Mode::NewGenerator, &s.project);
    EXPECT_EQ(d->PageCount(), GeneratorType::CategoryCount);
    EXPECT_EQ(d->AcceptButton()->Text(), GeneratorEffectDialog::CreateLabel.Value());
    d->Page_PropertyClicked(0, 2);
    d->Page_PropertyClicked(1, 0);
    // The click on page 1 must have cleared the one made on page 0, otherwise the count would be
    // 2.
    EXPECT_EQ(PickerScene::SelectedCount(*d), 1);
    EXPECT_TRUE(d->PageButtons(1)[0]->Selected());
    d->AcceptButton()->TriggerClick();
    // Pages follow the categories in the order their first kind appears:
    // the second page's first button is the first kind of another category.
    int first = 0;
    // Finds the first kind outside the first kind's category; with categories 0, 0, 0, 1 it stops
    // at 3. It relies on there being at least two categories.
    while (GeneratorType::Categories[first] == GeneratorType::Categories[0])
        first++;
    EXPECT_EQ(d->PageTitle(1), GeneratorType::LocalizedCategoryNames[GeneratorType::Categories[first]].Value());
    EXPECT_EQ(s.kind, GeneratorType::Names[first]);
    EXPECT_EQ(s.chosen, nullptr);
}

TEST(GeneratorEffectDialogTests, CancelAndEnterWithoutAChoiceReportNothing)
{
    PickerScene s;
    GeneratorEffectDialog* d = s.Show(Mode::NewInstrument, &s.project);
    // Closing with OK but no choice is refused: the callback does not run, and the dialog is still
    // there for the cancel button below.
    d->Close(DialogResult::OK);
    EXPECT_EQ(s.result, DialogResult::None);
    d->CancelButton()->TriggerClick();
    EXPECT_EQ(s.result, DialogResult::Cancel);
    EXPECT_TRUE(s.kind.IsEmpty());
}

TEST(GeneratorEffectDialogTests, DoubleClickingAKindClosesAtOnceWithIt)
{
    PickerScene s;
    GeneratorEffectDialog* d = s.Show(Mode::NewEffect, &s.project);
    EXPECT_EQ(d->PageCount(), EffectType::CategoryCount);
    // All effects share page 0, so a button's index there is also its index in EffectType::Names.
    // The checks on entry 6 depend on this.
    ASSERT_EQ(d->PageButtons(0).size(), size_t(EffectType::Count));
    s.scene.window.RenderFrame();
    const LargeButton* delay = d->PageButtons(0)[6];
    d->ShowPage(0);
    // The list scrolls; bring the button into view first.
    const Point at = delay->WindowPosition() + Point(30, 10);
    // The clicks go to a window position, so they reach the button only if it is really in view.
    ASSERT_TRUE(delay->VisibleAndInWindow());
    // Two clicks on one spot with nothing in between make the double click; the accept button is
    // never used.
    Click(s.scene.window, at);
    Click(s.scene.window, at);
    EXPECT_EQ(s.result, DialogResult::OK);
    EXPECT_EQ(s.kind, EffectType::Names[6]);
}

} // namespace
} // namespace ostra::testing
