/*
 * Checks the actions behind parameter buttons: changing a channel's instrument, editing a song's
 * properties and choosing a sound font. A test builds a small project, makes an action through the
 * registry or calls its static entry point, and then clicks through the dialog on top of the root.
 * What the user chose is judged by three things: whether the callback ran, how many undo steps
 * were kept and whether the project's fingerprint changed. Actions have to be registered before
 * they can be made by name, which the fixture does after starting the app.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ControllerFixture.h"
#include "app/ParameterActionRegistry.h"
#include "app/actions/ChangeChannelInstrumentAction.h"
#include "app/actions/EditorActions.h"
#include "app/actions/OpenSoundFontAction.h"
#include "app/actions/ParameterActions.h"
#include "app/actions/SongPropertiesAction.h"
#include "app/explorer/ExplorerTestSupport.h"
#include "app/picker/GeneratorEffectDialog.h"
#include "controls/dialogs/PropertyDialog.h"
#include "controls/forms/PropertyPage.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/LargeButton.h"
#include "generators/soundfont/SoundFontGenerator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/song/ChannelType.h"
#include "model/song/InstrumentChannel.h"
#include "model/song/Song.h"
#include "soundfont/SoundFontManager.h"
#include "soundfont/SoundFontTestBank.h"

namespace ostra::testing {
namespace {

TEST(ParameterActionsTests, TheSixActionsAreFoundByNameWithTheirIcons)
{
    // Registering twice is deliberate: tests in one process each do it, so a repeat must leave the
    // names and icons as they were.
    RegisterParameterActions();
    RegisterParameterActions();
    const struct {
        const char* name;
        const char* icon;
    } actions[] = {{"ChangeChannelInstrumentAction", "Dialog"}, {"OpenSoundFontAction", "FolderOpen"},
                   {"SongPropertiesAction", "Dialog"},          {"SampleEditAction", "GeneratorSample"},
                   {"SampleMapEditAction", "GeneratorSample"},  {"WaveTableSetEditAction", "GeneratorWaveTable"}};
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        EXPECT_TRUE(ParameterActionRegistry::Contains(a.name));
        EXPECT_EQ(ParameterActionRegistry::Icon(a.name), a.icon);
        // Creation has to work with no window, provider or parameter, so an action may not use
        // them before it is executed.
        EXPECT_NE(ParameterActionRegistry::Create(a.name, nullptr, nullptr, nullptr), nullptr);
    }
    EXPECT_NE(dynamic_cast<OpenSoundFontAction*>(
                  ParameterActionRegistry::Create("OpenSoundFontAction", nullptr, nullptr, nullptr).get()),
              nullptr);
}

// Starts the app and then registers the actions. The helpers ask the app for its project and undo
// manager at each call instead of keeping pointers to them.
class ActionTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        Start();
        RegisterParameterActions();
    }
    Project& P() { return *app->Project(); }
    UndoRedoManager& U() { return *app->UndoRedoManager(); }
    // Gives null both when no dialog is open and when the top one is of another type, so a test
    // that has not asserted it would crash on use.
    template <typename T>
    T* Top()
    {
        return dynamic_cast<T*>(scene.root.TopDialog());
    }
    // The registry's action for the channel's instrument parameter.
    std::unique_ptr<ParameterActionBase> InstrumentAction(InstrumentChannel& channel)
    {
        // Looks the parameter up by the action it names, the way a property row would, so the test
        // does not depend on the parameter's position. Null means the channel offers no such
        // parameter.
        for (const auto& p : channel.Parameters())
            if (p->CustomAction() == "ChangeChannelInstrumentAction")
                return ParameterActionRegistry::Create(p->CustomAction(), &scene.window, &channel, p.get());
        return nullptr;
    }
};

TEST_F(ActionTest, ChangingToTheCurrentInstrumentChangesNothing)
{
    Instrument* lead = P().CreateInstrument("Lead");
    lead->CreateGenerator(GeneratorType::Square);
    InstrumentChannel* channel = P().Songs()[0]->CreateChannel(ChannelType::Instrument, {}, lead)->AsInstrument();
    int called = 0;
    // The fingerprint stands for the whole project, so comparing it also catches changes that the
    // test does not name.
    const uint32_t before = ProjectFingerprint(P());
    auto action = InstrumentAction(*channel);
    ASSERT_NE(action, nullptr);
    action->ExecuteAsync([&] { called++; });
    action.reset();  // the action may go as soon as it has shown its picker
    auto* picker = Top<GeneratorEffectDialog>();
    ASSERT_NE(picker, nullptr);
    // Page 0 lists the project's instruments, and the picker opens with the channel's current one
    // selected.
    EXPECT_TRUE(picker->PageButtons(0)[0]->Selected());
    // Choosing the current instrument and accepting is no change: no callback and no undo step, so
    // the user does not get a step that undoes nothing.
    picker->Page_PropertyClicked(0, 0);
    picker->AcceptButton()->TriggerClick();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(U().StepCount(), 0);
    EXPECT_EQ(ProjectFingerprint(P()), before);
}

TEST_F(ActionTest, ChangingToAnotherInstrumentOrANewKindIsOneStep)
{
    Instrument* lead = P().CreateInstrument("Lead");
    lead->CreateGenerator(GeneratorType::Square);
    Instrument* bass = P().CreateInstrument("Bass");
    bass->CreateGenerator(GeneratorType::Triangle);
    InstrumentChannel* channel = P().Songs()[0]->CreateChannel(ChannelType::Instrument, {}, lead)->AsInstrument();
    // Ids are kept because undo and redo restore the project's state, and the channel and
    // instruments are looked up again by id afterwards instead of through older pointers.
    const int32_t channelId = channel->Id(), leadId = lead->Id(), bassId = bass->Id();
    std::vector<InstrumentChannel*> changed;
    app->InstrumentChannelChanged.Subscribe([&](InstrumentChannel* c) { changed.push_back(c); });
    StepRecorder steps(U());
    int called = 0;

    const uint32_t before = ProjectFingerprint(P());
    InstrumentAction(*channel)->ExecuteAsync([&] { called++; });
    // Index 1 on page 0 is Bass, the second instrument created.
    Top<GeneratorEffectDialog>()->Page_PropertyClicked(0, 1);
    Top<GeneratorEffectDialog>()->AcceptButton()->TriggerClick();
    EXPECT_EQ(called, 1);
    ASSERT_EQ(steps.kept.size(), 1u);
    // Only the channel's link changes, so the step covers that one channel. The flag asks for all
    // players to be rebuilt with it.
    EXPECT_EQ(steps.kept[0].scopes, (TransactionScopeList{{TransactionScope::Channel, channelId}}));
    EXPECT_EQ(steps.kept[0].flags, TransactionFlags::RecreateAllPlayers);
    EXPECT_EQ(changed.size(), 1u);
    // Finds the channel anew at each call, so the answer stays right after an undo or a redo.
    const auto instrumentOf = [&] { return P().FindChannel(channelId)->AsInstrument()->GetInstrument(); };
    EXPECT_EQ(instrumentOf()->Id(), bassId);
    // With the fingerprint from before the change this gives both ends of the step: undo must
    // reach the first and redo the second exactly.
    const uint32_t afterBass = ProjectFingerprint(P());
    U().Undo();
    EXPECT_EQ(ProjectFingerprint(P()), before);
    EXPECT_EQ(instrumentOf()->Id(), leadId);
    U().Redo();
    EXPECT_EQ(ProjectFingerprint(P()), afterBass);

    // A new kind: a new instrument with a unique name, even with one of that kind there.
    InstrumentAction(*P().FindChannel(channelId)->AsInstrument())->ExecuteAsync([&] { called++; });
    GeneratorEffectDialog* picker = Top<GeneratorEffectDialog>();
    picker->Page_PropertyClicked(1, 2);  // the generic Triangle
    picker->AcceptButton()->TriggerClick();
    EXPECT_EQ(called, 2);
    // Lead, Bass and the new instrument, which is added at the end of the list. Bass already holds
    // a Triangle generator and is not reused.
    ASSERT_EQ(P().Instruments().size(), 3u);
    const Instrument* made = instrumentOf();
    EXPECT_EQ(made, P().Instruments().back().get());
    EXPECT_EQ(made->Generators()[0]->TypeName(), GeneratorType::Triangle);
    // The lookup by name returns the new instrument itself, so its name does not collide with an
    // earlier one.
    EXPECT_EQ(P().FindInstrument(made->Name()), made);
    // Adding an instrument reaches beyond the channel, so this step covers the whole project and
    // carries -1 in place of an object id.
    EXPECT_EQ(steps.kept.back().scopes, (TransactionScopeList{{TransactionScope::Project, -1}}));
    // A single undo has to take back both the new instrument and the channel's link to it. Two
    // steps would stop halfway, with an unused instrument left in the list.
    U().Undo();
    EXPECT_EQ(P().Instruments().size(), 2u);
    EXPECT_EQ(instrumentOf()->Id(), bassId);
    EXPECT_EQ(ProjectFingerprint(P()), afterBass);
}

// A stored signature and song length, the texts the dialog is expected to show for the signature,
// and whether accepting them untouched counts as a change.
struct SongCase {
    const char* name;
    TimeSignature stored;
    int32_t length;
    std::string shownUpper, shownLower;
    bool step;
};

// ActionTest already brings in GoogleTest's Test class, so the parameter comes through the plain
// interface. TestWithParam would add a second Test base and make the class ambiguous.
class SongProperties : public ActionTest, public ::testing::WithParamInterface<SongCase> {};

TEST_P(SongProperties, OkWithoutTouchingTheRows)
{
    const SongCase& c = GetParam();
    Song& song = *P().Songs()[0];
    // The song is set up directly and the history cleared after it, so the step count below shows
    // what the OK button alone did.
    song.SetDefaultTimeSignature(c.stored);
    song.SetLengthInBars(c.length);
    U().Clear();
    int called = 0;
    const uint32_t before = ProjectFingerprint(P());
    SongPropertiesAction::ShowDialog(scene.window, song, [&] { called++; });
    auto* dialog = Top<PropertyDialog>();
    ASSERT_NE(dialog, nullptr);
    // Row 1 holds the upper and row 2 the lower number of the signature, as texts. Row 0 is the
    // length in bars.
    EXPECT_EQ(dialog->Properties().GetPropertyValue<std::string>(1), c.shownUpper);
    EXPECT_EQ(dialog->Properties().GetPropertyValue<std::string>(2), c.shownLower);
    dialog->AcceptButton()->TriggerClick();
    // Accepting runs the callback even when nothing changed, unlike the instrument picker. A step
    // is kept only when the shown values differ from the stored ones.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(U().StepCount(), c.step ? 1 : 0);
    // 3/3 cannot be shown, so the dialog offers 4/4 and accepting it stores that as a real change.
    // After the undo this case too must match the fingerprint taken before the dialog.
    if (c.step) {
        EXPECT_EQ(P().Songs()[0]->TimeSignature(), TimeSignature(4, 4));
        U().Undo();
    }
    EXPECT_EQ(ProjectFingerprint(P()), before);
}

INSTANTIATE_TEST_SUITE_P(Signatures, SongProperties,
                         ::testing::Values(SongCase{"SevenSixteen", TimeSignature(7, 16), 12, "7", "16", false},
                                           SongCase{"FourFour", TimeSignature(4, 4), 1, "4", "4", false},
                                           SongCase{"Unsupported", TimeSignature(3, 3), 8, "4", "4", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionTest, SongPropertiesCancelCallsNothingAndAChangedLengthIsOneStep)
{
    Song& song = *P().Songs()[0];
    int called = 0;
    SongPropertiesAction::ShowDialog(scene.window, song, [&] { called++; });
    // Cancelling must not run the callback. The dialog shown next starts afresh, so the count of 1
    // below belongs to it alone.
    Top<PropertyDialog>()->CancelButton()->TriggerClick();
    EXPECT_EQ(called, 0);
    const int32_t length = song.LengthInBars();
    SongPropertiesAction::ShowDialog(scene.window, song, [&] { called++; });
    // Three bars more than the present length is a change whatever length the song starts with.
    Top<PropertyDialog>()->Properties().SetPropertyValue(0, int32_t(length + 3));
    Top<PropertyDialog>()->AcceptButton()->TriggerClick();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(U().StepCount(), 1);
    EXPECT_EQ(P().Songs()[0]->LengthInBars(), length + 3);
}

TEST_F(ActionTest, ChoosingAFontRepairsTheOtherGeneratorsThatHadLostItInTheSameStep)
{
    const std::string bank = (data / "tone.sf2").string();
    Instrument* a = P().CreateInstrument("A");
    Instrument* b = P().CreateInstrument("B");
    auto* first = dynamic_cast<SoundFontGenerator*>(a->CreateGenerator(GeneratorType::SoundFont));
    auto* lost = dynamic_cast<SoundFontGenerator*>(b->CreateGenerator(GeneratorType::SoundFont));
    ASSERT_TRUE(first && lost);
    // The file does not exist yet, so the reload finds no preset. The generator still remembers
    // the path, which is what lets it be repaired later.
    lost->SetSoundFont(bank, "tone.sf2", "Tone");
    lost->ReloadPreset();
    ASSERT_EQ(lost->Preset(), nullptr);
    // The file turns up; choosing it for the first generator repairs the other.
    const auto bytes = ostra::test::TestBank::OneNote(400, 22050).Build();
    // The temporary stream is flushed and closed at the end of this statement, so the bank is
    // complete before anything loads it.
    std::ofstream(bank, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    StepRecorder steps(U());
    // The result counts the other generators that were repaired, without the one the font was
    // chosen for, hence 1.
    EXPECT_EQ(OpenSoundFontAction::SetSoundFont(*first, bank, "tone.sf2"), 1);
    EXPECT_NE(lost->Preset(), nullptr);
    EXPECT_EQ(first->SoundFontFilename(), "tone.sf2");
    // The repair of the second generator belongs to the same step, yet the scope names just the
    // instrument whose font was chosen.
    ASSERT_EQ(steps.kept.size(), 1u);
    EXPECT_EQ(steps.kept[0].scopes, (TransactionScopeList{{TransactionScope::Instrument, a->Id()}}));
    EXPECT_EQ(steps.kept[0].flags, TransactionFlags::StopAudio);
    EXPECT_EQ(scene.root.GetToast().Text(), OpenSoundFontAction::NumOtherGeneratorsFixedToast.Format(1));

    // Nothing else to repair: no toast.
    app->DisplayNotification("marker");
    // The other generator has its preset by now, so the count is 0. The marker text would be gone
    // if a toast had been shown all the same.
    EXPECT_EQ(OpenSoundFontAction::SetSoundFont(*first, bank, "tone.sf2"), 0);
    EXPECT_EQ(scene.root.GetToast().Text(), "marker");
    OpenSoundFontAction::ResetBuiltInSoundFont(*first);
    EXPECT_EQ(first->SoundFontFilename(), SoundFontManager::BuiltInSoundFontFilename);
    // Two choices and one reset make three steps: choosing the same font a second time is kept as
    // a step too.
    EXPECT_EQ(U().StepCount(), 3);
}

TEST_F(ActionTest, RightClickOnABuiltInFontShowsNoMenu)
{
    Instrument* a = P().CreateInstrument("A");
    auto* font = dynamic_cast<SoundFontGenerator*>(a->CreateGenerator(GeneratorType::SoundFont));
    ASSERT_EQ(font->SoundFontFilename(), SoundFontManager::BuiltInSoundFontFilename);
    const ParameterInfo* param = nullptr;
    // The menu needs the generator's own parameter, which is found by the name of its action.
    for (const auto& p : font->Parameters())
        if (p->CustomAction() == "OpenSoundFontAction")
            param = p.get();
    auto action = ParameterActionRegistry::Create("OpenSoundFontAction", &scene.window, font, param);
    // The generator still uses the built-in font here, so the menu would have nothing to offer and
    // is left out.
    action->ExecuteContextMenu();
    EXPECT_EQ(scene.root.ContextMenu(), nullptr);
    // This file is never written. Naming a font other than the built-in one is enough for the menu
    // to appear, even if that font cannot be loaded.
    font->SetSoundFont((data / "elsewhere.sf2").string(), "elsewhere.sf2", "");
    action->ExecuteContextMenu();
    EXPECT_NE(scene.root.ContextMenu(), nullptr);
}

} // namespace
} // namespace ostra::testing
