/*
 * Checks the parameter panel against a real project: its layout, the overrides of single
 * parameters with their undo steps, and the copying, pinning and pasting of envelopes. The fixture
 * supplies a channel with one generator; a test shows a panel for it, acts by call or by mouse,
 * and then looks at the controls, the host's records, the undo steps or a fingerprint of the
 * project. The host does not rebuild anything, so a test calls ShowPanel() again to see a changed
 * layout. The clipboard and the registries are static and keep their contents from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/ParameterActionRegistry.h"
#include "app/actions/ParameterActions.h"
#include "app/panes/EnvelopeEditorPane.h"
#include "controls/menu/ContextMenuDialog.h"
#include "model/project/Clipboard.h"
#include "app/panels/ParameterTabRow.h"
#include "controls/parameters/ParameterControlBuilder.h"
#include "controls/parameters/ParameterCustomControlRegistry.h"
#include "controls/parameters/ParameterList.h"
#include "controls/parameters/ParameterSlider.h"
#include "controls/parameters/IParameterCustomControl.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/parameters/ParameterControlType.h"
#include "model/song/AutomationTrack.h"
#include "app/panels/PanelTestSupport.h"

namespace ostra::testing {
namespace {

class ParameterPanelTest : public PanelTest {
public:
    void SetUp() override
    {
        PanelTest::SetUp();
        channel = AddInstrumentChannel({GeneratorType::YM2612FM});
        // The instrument owns the generator; this is a plain pointer into it. A test that changes
        // the channel has to set both again.
        generator = channel->GetInstrument()->Generators()[0].get();
    }

    // The first parameter of the controller whose flags allow all of these.
    static const ParameterInfo& FirstAllowing(IParameterController* c, ParameterFlags flags)
    {
        // All the wanted bits must be present, not just one: for wanted bits 6, flags of 2 give 2
        // & 6 = 2 and are passed over. Parameters with a custom control or hidden in the explorer
        // are skipped too, as the tests need an ordinary slider. The controller must also be a
        // parameter provider.
        for (const auto& p : dynamic_cast<IParameterProvider*>(c)->Parameters())
            if ((uint32_t(p->Flags()) & uint32_t(flags)) == uint32_t(flags) && p->CustomControl().empty() &&
                !p->HasFlag(ParameterFlags::HideInProjectExplorer))
                return *p;
        // A reference cannot be empty, so a miss ends the test with an exception.
        throw std::runtime_error("no such parameter");
    }

    InstrumentChannel* channel = nullptr;
    Generator* generator = nullptr;
};

// Stands for the editors' custom controls, which this library does not link.
class FourRowCustomControl : public Control, public IParameterCustomControl {
public:
    FourRowCustomControl(const ControlContext& ctx, IParameterProvider*, const ParameterInfo&) : Control(ctx) {}
};

TEST_F(ParameterPanelTest, TabsShareTheTallestHeightAndTheChosenTabSurvivesRebuilds)
{
    // The names are registered before the panel is shown, since it looks them up while it builds
    // its controls.
    for (const auto& p : generator->Parameters())
        if (!p->CustomControl().empty())
            RegisterParameterCustomControl<FourRowCustomControl>(p->CustomControl().c_str());
    ShowPanel(generator, channel);
    ASSERT_NE(panel->Tabs(), nullptr);
    ASSERT_GE(panel->TabNames().size(), 2u);
    // With equal heights a change of tab leaves the panel as tall as it was, which the click below
    // confirms.
    for (LinearLayout* tab : panel->TabContainers())
        EXPECT_EQ(tab->Height(), panel->MaxTabHeight());
    // The four-row custom control of the operator diagram: 4 x 23 + 3 x 4.
    std::vector<FourRowCustomControl*> customs;
    panel->GetAllControlsOfType(customs, true);
    ASSERT_FALSE(customs.empty());
    EXPECT_EQ(customs[0]->Height(), 104);

    const int before = panel->Height();
    ParameterTabRow& row = *panel->Tabs();
    // Two pixels inside the left edge of the third tab, whose index is 2.
    const int x = row.TabPositions()[2] + 2;
    Click(scene.window, row.WindowPosition() + Point(x, 5));
    EXPECT_EQ(host.tabs[generator->Id()], 2);
    EXPECT_EQ(panel->Height(), before);
    // This is a new panel, so the selection can only come from the map in the host.
    ShowPanel(generator, channel);
    EXPECT_EQ(panel->Tabs()->SelectedIndex(), 2);
    EXPECT_TRUE(panel->TabContainers()[2]->Visible());
    EXPECT_FALSE(panel->TabContainers()[0]->Visible());

    // A release on the selected tab still reports it.
    int reported = -1;
    panel->Tabs()->SelectedIndexChanged.Subscribe([&](ParameterTabRow*, int i) { reported = i; });
    // A second on the clock sets this click apart from the earlier one.
    scene.window.now += 1.0;
    Click(scene.window, panel->Tabs()->WindowPosition() + Point(panel->Tabs()->TabPositions()[2] + 2, 5));
    EXPECT_EQ(reported, 2);
}

TEST_F(ParameterPanelTest, TabRowWidthsFollowTheNames)
{
    ParameterTabRow row(scene.window.Ctx(), {"A very long tab name", "B"}, 0, Theme::LightGreyColor1);
    row.Resize(300, row.Height());
    // The last position is the right edge of the row, so the second tab gets what the first
    // leaves. With the first boundary at 200 the check reads 200 > 100: the longer name has the
    // wider tab.
    EXPECT_GT(row.TabPositions()[1], 300 - row.TabPositions()[1]);
    EXPECT_EQ(row.TabPositions().back(), 300);
    EXPECT_EQ(row.Height(), 22);
}

// Every generator and effect kind gets a panel whose controls lie inside it.
TEST_F(ParameterPanelTest, PanelsForEveryGeneratorAndEffectKind)
{
    int made = 0;
    for (HashName kind : GeneratorType::Names) {
        Instrument* instrument = P().CreateInstrument("Kind " + std::to_string(++made));
        ASSERT_NE(instrument, nullptr);
        Generator* g = instrument->CreateGenerator(kind);
        ASSERT_NE(g, nullptr);
        // The generator belongs to a new instrument that this channel does not play; the panel is
        // given the fixture's channel all the same.
        ShowPanel(g, channel);
        EXPECT_GT(panel->Height(), 1) << g->Parameters().Id();
        for (ParameterControlBase* c : ControlsOf<ParameterControlBase>()) {
            EXPECT_LE(c->WindowRectangle().Right(), panel->WindowRectangle().Right());
            // Ordinary parameter controls are one row of 23 pixels, whatever the kind.
            EXPECT_EQ(c->Height(), 23);
        }
    }
    for (HashName kind : EffectType::Names) {
        Effect* e = channel->CreateEffect(kind);
        ASSERT_NE(e, nullptr);
        ShowPanel(e, channel);
        EXPECT_GT(panel->Height(), 1);
        // The tab row exists exactly when there are two names or more; a single tab is shown
        // without one.
        EXPECT_EQ(panel->Tabs() != nullptr, panel->TabNames().size() >= 2);
    }
    // Building all these panels must not leave the player lock held.
    EXPECT_FALSE(P().IsPlayerWriteLockHeld());
}

// The custom controls are the editors', which this library does not link:
// a name nobody registered makes no control. Every parameter action is
// registered the way the program registers them.
TEST_F(ParameterPanelTest, EveryCustomControlAndActionNameResolvesOrMakesNoControl)
{
    RegisterParameterActions();
    std::set<std::string> controls, unresolvedActions;
    auto visit = [&](IParameterProvider* provider) {
        for (const auto& p : provider->Parameters()) {
            if (!p->CustomControl().empty())
                controls.insert(p->CustomControl());
            // Only names that the registry lacks are kept, so the set has to stay empty.
            if (!p->CustomAction().empty() && !ParameterActionRegistry::Contains(p->CustomAction()))
                unresolvedActions.insert(p->CustomAction());
        }
    };
    int made = 0;
    for (HashName kind : GeneratorType::Names)
        visit(P().CreateInstrument("Kind " + std::to_string(++made))->CreateGenerator(kind));
    for (HashName kind : EffectType::Names)
        visit(channel->CreateEffect(kind));
    visit(channel);
    visit(channel->GetInstrument());
    // The message is evaluated only when the check fails, and then the set has a first element to
    // print.
    EXPECT_TRUE(unresolvedActions.empty()) << *unresolvedActions.begin();
    for (const std::string& name : controls) {
        auto made = ParameterCustomControlRegistry::Create(name, scene.window.Ctx(), channel, channel->Parameters()[0]);
        if (!ParameterCustomControlRegistry::Contains(name)) {
            EXPECT_EQ(made, nullptr) << name;
        }
    }
    // Without this check the loop above would also pass if no parameter named a custom control.
    EXPECT_FALSE(controls.empty());
}

struct Hashes {
    uint32_t before, after;
};

// Switches the parameter's override and checks the one step it left: its
// scopes, and undo and redo back to the exact hashes.
void ExpectSwitch(ParameterPanelTest& t, const ParameterInfo& param, int32_t type,
                  const TransactionScopeList& scopes)
{
    // The recorder is in place before the change, so it sees exactly the step that this one call
    // leaves.
    StepRecorder steps(t.U());
    const uint32_t before = ProjectFingerprint(t.P());
    t.panel->ChangeParameterControlType(param, type);
    const uint32_t after = ProjectFingerprint(t.P());
    ASSERT_EQ(steps.kept.size(), 1u);
    EXPECT_EQ(steps.kept[0].scopes, scopes);
    // If the switch changed nothing, the comparisons after undo and redo would hold without
    // proving anything.
    EXPECT_NE(before, after);
    t.U().Undo();
    EXPECT_EQ(ProjectFingerprint(t.P()), before);
    // The step ends up redone, so the caller goes on with the new override in force.
    t.U().Redo();
    EXPECT_EQ(ProjectFingerprint(t.P()), after);
    EXPECT_FALSE(t.P().IsPlayerWriteLockHeld());
}

TEST_F(ParameterPanelTest, OverridesOfAGeneratorAndAnEffectParameterUndoExactly)
{
    channel = AddInstrumentChannel({GeneratorType::Square});
    generator = channel->GetInstrument()->Generators()[0].get();
    ShowPanel(generator, channel);
    const ParameterInfo& gp = FirstAllowing(generator, ParameterFlags::AllowAdsrEnvelope | ParameterFlags::AllowAutomationTrack);
    const int32_t instrumentId = channel->GetInstrument()->Id();
    // An envelope override is kept with the generator, so the instrument is the only scope. The
    // automation track chosen further down lies in the channel, which is why that step needs a
    // second scope.
    ExpectSwitch(*this, gp, ParameterControlType::AdsrEnvelope, {{TransactionScope::Instrument, instrumentId}});
    EXPECT_EQ(generator->GetParameterControlType(gp.Id(), channel), ParameterControlType::AdsrEnvelope);
    ParameterSlider* slider = dynamic_cast<ParameterSlider*>(panel->GetControlForParameter(gp));
    ASSERT_NE(slider, nullptr);
    // While an envelope drives the parameter, the slider draws no bar and shows the name of the
    // override in brackets where the value would be.
    EXPECT_FALSE(slider->ShouldDrawSlider());
    EXPECT_EQ(slider->FormatValueInternal(0, false), "(" + ParameterControlType::LocalizedNames[1].Value() + ")");
    ExpectSwitch(*this, gp, ParameterControlType::AutomationTrack,
                 {{TransactionScope::Instrument, instrumentId}, {TransactionScope::Channel, channel->Id()}});
    EXPECT_NE(channel->FindAutomationTrack(ControllerParamId(generator->Id(), gp.Id())), nullptr);

    // An effect chain and its channel share the id: both scopes are kept, so
    // undo takes the new automation track away again.
    Effect* effect = channel->CreateEffect(EffectType::Filter);
    ShowPanel(effect, channel);
    const ParameterInfo& ep = FirstAllowing(effect, ParameterFlags::AllowCurveEnvelope | ParameterFlags::AllowAutomationTrack);
    // For an effect the scope is the channel's effect chain, under the channel's own id.
    ExpectSwitch(*this, ep, ParameterControlType::CurveEnvelope, {{TransactionScope::ChannelEffects, channel->Id()}});
    ExpectSwitch(*this, ep, ParameterControlType::AutomationTrack,
                 {{TransactionScope::ChannelEffects, channel->Id()}, {TransactionScope::Channel, channel->Id()}});
    // Takes back only the last of the two steps: the track goes, and the curve envelope chosen
    // before it is there again.
    U().Undo();
    EXPECT_EQ(channel->FindAutomationTrack(ControllerParamId(effect->Id(), ep.Id())), nullptr);
    EXPECT_NE(effect->FindParamEnvelope(ep.Id()), nullptr);

    // The same type again is no step.
    StepRecorder steps(U());
    panel->ChangeParameterControlType(ep, ParameterControlType::CurveEnvelope);
    EXPECT_TRUE(steps.kept.empty());
}

TEST_F(ParameterPanelTest, PinnedEnvelopeShowsItsEditorAndPasteFollowsCopy)
{
    ShowPanel(generator, channel);
    const ParameterInfo& gp = FirstAllowing(generator, ParameterFlags::AllowCurveEnvelope);
    panel->ChangeParameterControlType(gp, ParameterControlType::CurveEnvelope);
    Envelope* envelope = generator->FindParamEnvelope(gp.Id());
    ASSERT_NE(envelope, nullptr);
    // Taken after the change of override, which may have asked for a rebuild itself, so that only
    // the one from pinning is counted.
    const int rebuilds = host.rebuilds;
    panel->PinEnvelope(envelope);
    EXPECT_TRUE(envelope->Pinned());
    EXPECT_EQ(host.rebuilds, rebuilds + 1);
    host.tabs[generator->Id()] = 0;
    // The pinned editor belongs to the tab of its parameter. That tab's index goes into the host's
    // map before ShowPanel(), because a new panel takes its selection from there.
    const auto it = std::find(panel->TabNames().begin(), panel->TabNames().end(), gp.TabNameWithFallback());
    host.tabs[generator->Id()] = int(it - panel->TabNames().begin());
    ShowPanel(generator, channel);
    std::vector<EnvelopeEditorPane*> editors;
    panel->GetAllControlsOfType(editors, true);
    ASSERT_EQ(editors.size(), 1u);
    // As tall as four rows of 23 pixels with three gaps of 4: 92 + 12 = 104.
    EXPECT_EQ(editors[0]->Height(), 104);

    // A failed paste aborts: nothing on the clipboard for this kind.
    panel->CopyEnvelope(envelope);
    StepRecorder steps(U());
    const ParameterInfo& other = FirstAllowing(channel, ParameterFlags::AllowCurveEnvelope);
    ShowPanel(channel, channel);
    panel->PasteEnvelope(channel, other);
    // Kept or dropped, either outcome will do: the sum of 1 says that the paste opened one
    // transaction and also finished it.
    EXPECT_EQ(steps.kept.size() + steps.dropped.size(), 1u);
    EXPECT_FALSE(P().IsPlayerWriteLockHeld());
}

// The texts of the menu a right click on the parameter's slider opens.
std::vector<std::string> MenuOf(ParameterPanelTest& t, const ParameterInfo& param)
{
    auto* slider = dynamic_cast<ParameterSlider*>(t.panel->GetControlForParameter(param));
    EXPECT_NE(slider, nullptr);
    if (!slider)
        return {};
    // Moves the clock on, so that clicks from repeated calls do not fall together in time.
    t.scene.window.now += 1.0;
    Click(t.scene.window, t.Center(*slider), 1);
    t.scene.SettleTransitions();
    std::vector<std::string> texts;
    // The options are copied before the menu is closed, and settling afterwards leaves the root
    // free for the next call. If no menu opened, the list stays empty and the caller's comparison
    // fails.
    if (auto* menu = dynamic_cast<ContextMenuDialog*>(t.scene.root.TopDialog())) {
        for (const ContextMenuOption& o : menu->Options())
            texts.push_back(o.Text);
        menu->Close(DialogResult::Cancel);
        t.scene.SettleTransitions();
    }
    return texts;
}

TEST_F(ParameterPanelTest, SliderMenuListsOverridesInOrderAndPasteAfterCopy)
{
    // Whatever an earlier test copied goes: notes take the clipboard's place.
    Clipboard::SaveNotes({});
    channel = AddInstrumentChannel({GeneratorType::Square});
    generator = channel->GetInstrument()->Generators()[0].get();
    ShowPanel(generator, channel);
    // A parameter that allows every override is needed, or some of the entries expected below
    // would be missing.
    const ParameterInfo& volume = FirstAllowing(generator, ParameterFlags::AllowAllOverrides);
    const std::string& n = volume.LocalizedName();
    using P = ParameterProviderPanel;
    // Without an override the menu has seven entries: two for the value itself, then the five ways
    // to control the parameter, in this order.
    const std::vector<std::string> plain = {ParameterControlBase::EnterValueContext.Value(),
                                            ParameterControlBase::ResetDefaultValueContext.Value(),
                                            P::ControlWithAdsrEnvelopeFormat.Format(n),
                                            P::ControlWithCurveEnvelopeFormat.Format(n),
                                            P::ControlWithSequenceEnvelopeFormat.Format(n),
                                            P::ControlWithAutomationTrackFormat.Format(n),
                                            P::ControlWithPerNoteParameterFormat.Format(n)};
    EXPECT_EQ(MenuOf(*this, volume), plain);

    panel->ChangeParameterControlType(volume, ParameterControlType::CurveEnvelope);
    const std::string curve = EnvelopeType::LocalizedNames[1].Value();
    std::vector<std::string> withEnvelope = {P::PinEnvelopeLabel.Value(), P::CopyEnvelopeFormatContext.Format(curve),
                                             P::RemoveCurveEnvelopeContext.Value()};
    // The two value entries make way for the three envelope entries, and the five overrides stay:
    // 3 + 5 = 8.
    withEnvelope.insert(withEnvelope.end(), plain.begin() + 2, plain.end());
    EXPECT_EQ(MenuOf(*this, volume), withEnvelope);

    panel->CopyEnvelope(generator->FindParamEnvelope(volume.Id()));
    // The copy has to be on the clipboard as a curve, because the paste entry depends on the kind
    // stored there.
    ASSERT_TRUE(Clipboard::ContainsParamEnvelope(EnvelopeType::CustomCurve));
    std::vector<std::string> withPaste = withEnvelope;
    // Index 2 puts the paste entry between copy and remove, which makes nine entries in all.
    withPaste.insert(withPaste.begin() + 2, P::PasteEnvelopeFormatContext.Format(curve));
    EXPECT_EQ(MenuOf(*this, volume), withPaste);
}

} // namespace
} // namespace ostra::testing

namespace ostra::testing {
namespace {

// 80 parameters in one tab, a custom control first: the one 64 places after
// it is a parameter of its own, not the custom control's.
class WideOwner : public IParameterController, public IParameterProvider {
public:
    WideOwner() : set(HashName("PanelTestWideOwner"))
    {
        // Eighty parameters reach past place 64, which has the same remainder as place 0 when
        // divided by 64. Only place 0 has a custom control, and its name is not registered.
        for (int i = 0; i < 80; i++) {
            auto p = std::make_unique<ParameterInfo>(HashName("Wide" + std::to_string(i)), "Wide " + std::to_string(i),
                                                     0.5f);
            p->SetTabName("Only");
            if (i == 0)
                p->SetCustomControl("NotBuiltYet");
            set.Add(std::move(p));
        }
        // Called once all the parameters have been added, before a panel reads the set.
        set.Build();
    }
    int32_t Id() const override { return 4242; }
    Color ParameterColor() const override { return Color(); }
    ParameterSet& Parameters() const override { return set; }
    // Mutable, because Parameters() is const but has to return a reference that can be changed.
    mutable ParameterSet set;
};

TEST_F(PanelTest, ParameterSixtyFourPlacesAfterACustomControlStillGetsItsControl)
{
    WideOwner owner;
    // The owner is not part of the project, so there is no channel to give.
    ShowPanel(&owner, nullptr);
    // All the parameters name the same tab, and one tab alone has no row.
    EXPECT_EQ(panel->Tabs(), nullptr);
    EXPECT_NE(panel->GetControlForParameter(owner.set[64]), nullptr);
    // All but the first get a slider: 80 - 1 = 79.
    EXPECT_EQ(ControlsOf<ParameterSlider>().size(), 79u);
    EXPECT_EQ(panel->GetControlForParameter(owner.set[0]), nullptr);
}

} // namespace
} // namespace ostra::testing
