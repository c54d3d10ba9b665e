/*
 * Checks how a parameter controller state sorts parameters into groups by what drives them, and
 * which values it then sends to the native side. The fixture builds a player, a channel with an
 * automation table and a controller model, and Make() creates a state on top of them that records
 * each value it sends. A test changes the player or the model, triggers and updates the state, and
 * compares the recorded list, whose order counts. The closing tests cover the bit mask behind the
 * groups, a parameter set that fills it, and a controller with a high-frequency envelope alone.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "support/ControllerStateTestModel.h"
#include "engine/states/AdsrEnvelopeState.h"
#include "engine/players/BasePlayer.h"
#include "model/parameters/ParameterControlType.h"

namespace ostra::test {
namespace {

using Group = ParameterControlGroup;
using P = StateParams;

// One step lasts 1/1500 s, so 75 updates make 0.05 s and 150 make 0.1 s. The envelope values
// expected below follow from these times.
constexpr UpdateContext OneUpdate{0.0, 1.0 / 1500.0, 0.0, 120.0};

int32_t Ordinal(HashName id)
{
    return P::Set().GetOrdinalIndex(id);
}

// Sets one bit per ordinal, so the order in which the ids are listed does not matter.
ParameterMask MaskOf(std::initializer_list<HashName> ids)
{
    ParameterMask mask;
    for (HashName id : ids)
        mask.Set(Ordinal(id));
    return mask;
}

// A controller with every kind of driver: ADSR envelopes on the volume and
// the high-frequency parameter, a state-less envelope, an automation track
// and a per-note value.
class ControllerStateTest : public ::testing::Test {
protected:
    ControllerStateTest() : player(48000), channel(&player, nullptr)
    {
        // The first time is the attack, a straight rise from 0 to 1. Volume takes 0.1 s and pitch
        // 0.2 s, so at any moment during both attacks the volume stands at twice the pitch value,
        // which tells the two apart.
        ShapeAdsr(controller.AddAdsr(P::Gain), 0.1f, 0.2f, 0.5f, 0.3f);
        ShapeAdsr(controller.AddAdsr(P::Pitch), 0.2f, 0.2f, 0.5f, 0.3f);
        controller.AddAdsr(P::Stateless);
        controller.forcedTypes[P::Cutoff] = ParameterControlType::AutomationTrack;
        controller.forcedTypes[P::Velocity] = ParameterControlType::PerNote;
        controller.values[P::Mix] = 0.25f;
        // The controller's own value for this parameter, 0.125, differs from the automation value
        // of 0.875 set below, so a sent value shows which source it came from.
        controller.values[P::Cutoff] = 0.125f;
        controller.values[P::Velocity] = 0.75f;
        channel.automation[P::Cutoff] = 0.875f;
    }

    // The state is given pointers to the fixture's channel and controller, so it must not outlive
    // them. Player switches such as SetAllowTracks are set before this call, because the groups
    // can be read as soon as it returns.
    std::unique_ptr<RecordingControllerState> Make()
    {
        return std::make_unique<RecordingControllerState>(&channel, &controller);
    }

    // Declared before the channel, which takes its address on construction; members are built in
    // order of declaration.
    BasePlayer player;
    TableChannelState channel;
    StateTestController controller;
};

TEST_F(ControllerStateTest, ParametersAreSortedIntoGroupsByWhatDrivesThem)
{
    auto state = Make();
    EXPECT_EQ(state->GetControlGroupBitmask(Group::Uncontrolled), MaskOf({P::Local, P::Mix}));
    EXPECT_EQ(state->GetControlGroupBitmask(Group::Envelope), MaskOf({P::Gain, P::Pitch, P::Stateless}));
    // The high-frequency parameter is listed with the ordinary envelopes, so this group has no
    // parameters of its own. Its bit in the group mask is set all the same and tells that such an
    // envelope exists.
    EXPECT_TRUE(state->GetControlGroupBitmask(Group::EnvelopeHighFrequency).IsEmpty());
    EXPECT_EQ(state->GetControlGroupBitmask(Group::AutomationTrack), MaskOf({P::Cutoff}));
    EXPECT_EQ(state->GetControlGroupBitmask(Group::PerNote), MaskOf({P::Velocity}));
    EXPECT_TRUE(state->GetControlGroupBitmask(Group::PerNoteCurve).IsEmpty());
    // A group number outside the known range gives an empty mask.
    EXPECT_TRUE(state->GetControlGroupBitmask(Group(9)).IsEmpty());

    // Colour, text and custom-control parameters without a native id are in no group.
    for (HashName editorOnly : {P::Tint, P::Label, P::Knob})
        for (int g = 0; g < ParameterControlGroupCount; ++g)
            EXPECT_FALSE(state->GetControlGroupBitmask(Group(g)).Get(Ordinal(editorOnly)));

    const uint32_t expectedGroups = (1u << int(Group::Uncontrolled)) | (1u << int(Group::Envelope)) |
                                    (1u << int(Group::EnvelopeHighFrequency)) |
                                    (1u << int(Group::AutomationTrack)) | (1u << int(Group::PerNote));
    EXPECT_EQ(state->GroupMask(), expectedGroups);
    EXPECT_TRUE(state->HasHighFrequencyEnvelopes());

    // The state-less envelope gets no state; the others keep the model's order.
    ASSERT_EQ(state->EnvelopesStates().size(), 2u);
    EXPECT_EQ(state->EnvelopesStates()[0].first, int32_t(P::Gain.hash));
    EXPECT_EQ(state->EnvelopesStates()[1].first, int32_t(P::Pitch.hash));
    EXPECT_TRUE(state->EnvelopesStates()[1].second->HighFrequency());
    EXPECT_FALSE(state->EnvelopesStates()[0].second->HighFrequency());
}

// Two parameters are in the fixed group, but one of them has no native id. It is passed over, and
// only the other's 0.25 goes out.
TEST_F(ControllerStateTest, FixedGroupSendsOnlyParametersWithANativeId)
{
    auto state = Make();
    EXPECT_TRUE(state->UpdateNativeParametersForControlGroup(Group::Uncontrolled));
    const std::vector<SentValue> expected = {{P::NativeOf(P::Mix), Group::Uncontrolled, 0.25f}};
    EXPECT_EQ(state->sent, expected);
}

TEST_F(ControllerStateTest, UpdateSendsEnvelopesThenAutomationEveryTime)
{
    auto state = Make();
    state->Trigger();
    for (int i = 0; i < 75; ++i) // 0.05 s
        state->Update(OneUpdate);
    // Two envelopes with a state, the one without, and the automated parameter. Fixed and per-note
    // values are not part of an update.
    const size_t perUpdate = 4;
    ASSERT_EQ(state->sent.size(), 75 * perUpdate);
    const std::vector<SentValue> last(state->sent.end() - perUpdate, state->sent.end());
    ASSERT_EQ(last.size(), perUpdate);
    EXPECT_EQ(last[0].nativeId, P::NativeOf(P::Gain));
    // After 0.05 s the volume is halfway through its 0.1 s attack, 0.05 / 0.1 = 0.5. The pitch is
    // a quarter through its 0.2 s, 0.05 / 0.2 = 0.25.
    EXPECT_NEAR(last[0].value, 0.5f, 1e-3f);
    EXPECT_EQ(last[1].nativeId, P::NativeOf(P::Pitch));
    EXPECT_NEAR(last[1].value, 0.25f, 1e-3f);
    // An envelope parameter without a state is still sent, with the value 0.
    EXPECT_EQ(last[2], (SentValue{P::NativeOf(P::Stateless), Group::Envelope, 0.0f}));
    EXPECT_EQ(last[3], (SentValue{P::NativeOf(P::Cutoff), Group::AutomationTrack, 0.875f}));
    // Values are sent without comparison: an unchanged automation value goes out every update.
    EXPECT_EQ(std::count_if(state->sent.begin(), state->sent.end(),
                            [](const SentValue& v) { return v.group == Group::AutomationTrack; }),
              75);
}

TEST_F(ControllerStateTest, GroupsWithoutParametersSendNothing)
{
    auto state = Make();
    // The return value tells whether the group had parameters to send. It is false here although
    // the group's bit is set in the group mask, because its parameter mask is empty.
    EXPECT_FALSE(state->UpdateNativeParametersForControlGroup(Group::EnvelopeHighFrequency));
    EXPECT_FALSE(state->UpdateNativeParametersForControlGroup(Group::PerNoteCurve));
    EXPECT_TRUE(state->sent.empty());
}

// After 150 steps, 0.1 s, only the pitch has moved: 0.1 / 0.2 = 0.5. The volume is still at 0
// although it was triggered too, and nothing is sent, since this path only advances envelopes.
TEST_F(ControllerStateTest, HighFrequencyUpdateAdvancesOnlyHighFrequencyEnvelopes)
{
    auto state = Make();
    state->Trigger();
    for (int i = 0; i < 150; ++i)
        state->UpdateHighFrequency(OneUpdate);
    EXPECT_TRUE(state->sent.empty());
    // Starting at -1 shows that the lookups really write their result, as 0 is a valid answer.
    float gain = -1.0f, pitch = -1.0f;
    EXPECT_TRUE(state->GetEnvelopeControlledParameterValue(P::Gain, gain));
    EXPECT_TRUE(state->GetEnvelopeControlledParameterValue(P::Pitch, pitch));
    EXPECT_EQ(gain, 0.0f);
    EXPECT_NEAR(pitch, 0.5f, 1e-3f);
    EXPECT_FALSE(state->GetEnvelopeControlledParameterValue(P::Stateless, gain));
    EXPECT_EQ(gain, 0.0f);
}

// With tracks off, the automated and per-note parameters join the fixed group and send the
// controller's own values, 0.125 and 0.75, not the channel's 0.875. They go out in the order of
// their ordinals.
TEST_F(ControllerStateTest, WithoutTracksAutomatedAndPerNoteValuesAreFixed)
{
    player.SetAllowTracks(false);
    auto state = Make();
    EXPECT_EQ(state->GetControlGroupBitmask(Group::Uncontrolled), MaskOf({P::Local, P::Cutoff, P::Velocity, P::Mix}));
    EXPECT_EQ(state->GroupMask() & (1u << int(Group::AutomationTrack)), 0u);
    state->UpdateUncontrolledNativeParameters();
    const std::vector<SentValue> expected = {{P::NativeOf(P::Cutoff), Group::Uncontrolled, 0.125f},
                                             {P::NativeOf(P::Velocity), Group::Uncontrolled, 0.75f},
                                             {P::NativeOf(P::Mix), Group::Uncontrolled, 0.25f}};
    EXPECT_EQ(state->sent, expected);
    float value = -1.0f;
    EXPECT_FALSE(state->GetAutomationTrackControlledValue(P::Cutoff, value));
    // A failed lookup still overwrites the output, here from -1 to 0.
    EXPECT_EQ(value, 0.0f);
}

// No envelope states are made, yet the parameters stay in the envelope group, so an update still
// sends all four values. The first three are the envelope parameters at 0; the fourth is the
// automated one.
TEST_F(ControllerStateTest, WithoutEnvelopesEnvelopeParametersReadZero)
{
    player.SetAllowEnvelopes(false);
    auto state = Make();
    EXPECT_TRUE(state->EnvelopesStates().empty());
    state->Trigger();
    state->Update(OneUpdate);
    ASSERT_EQ(state->sent.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(state->sent[i].value, 0.0f);
}

TEST_F(ControllerStateTest, AnEditResendsTheWholeFixedGroupAtTheNextCheck)
{
    auto state = Make();
    AdvanceContext tick;
    // A new state already counts the model as seen, so a check without an edit sends nothing.
    state->CheckForUserModifications(&tick);
    EXPECT_TRUE(state->sent.empty());

    controller.values[P::Mix] = 0.5f;
    // Raising the version is what announces the edit. The value is written first, so that the
    // check which notices the new version reads 0.5.
    controller.IncrementParametersPlayerVersion();
    state->CheckForUserModifications(&tick);
    const std::vector<SentValue> expected = {{P::NativeOf(P::Mix), Group::Uncontrolled, 0.5f}};
    EXPECT_EQ(state->sent, expected);

    // The edit was taken in by the check before, so nothing is sent a second time.
    state->CheckForUserModifications(nullptr);
    EXPECT_EQ(state->sent.size(), 1u);
}

TEST_F(ControllerStateTest, EnvelopeEditsAreSeenOnlyWithAPlayerContext)
{
    auto state = Make();
    state->Trigger();
    auto& gain = static_cast<AdsrEnvelopeState&>(*state->FindEnvelopeState(P::Gain));
    AdsrEnvelope& model = *gain.GetAdsrEnvelope();
    model.IncrementPlayerVersion();
    state->CheckForUserModifications(nullptr);
    // Asking the envelope directly shows that the edit is still pending, but the question may
    // itself mark it as seen. A second edit is therefore made before the check with a context.
    EXPECT_TRUE(gain.CheckForUserModifications(nullptr)); // still unseen
    model.IncrementPlayerVersion();
    AdvanceContext tick;
    state->CheckForUserModifications(&tick);
    EXPECT_FALSE(gain.CheckForUserModifications(nullptr));
}

// After 0.1 s the pitch is halfway through its 0.2 s attack. The quick release must shut down the
// volume alone and leave the pitch rising, until an ordinary release moves that on too.
TEST_F(ControllerStateTest, QuickReleaseCutsOnlyVolumeEnvelopes)
{
    auto state = Make();
    state->Trigger();
    for (int i = 0; i < 150; ++i)
        state->Update(OneUpdate);
    state->QuickReleaseVolumeEnvelopes();
    auto* gain = static_cast<AdsrEnvelopeState*>(state->FindEnvelopeState(P::Gain));
    auto* pitch = static_cast<AdsrEnvelopeState*>(state->FindEnvelopeState(P::Pitch));
    EXPECT_EQ(gain->CurrentState(), AdsrEnvelopeState::State::Shutdown);
    EXPECT_EQ(pitch->CurrentState(), AdsrEnvelopeState::State::Attack);

    state->Release();
    EXPECT_EQ(pitch->CurrentState(), AdsrEnvelopeState::State::Release);
}

TEST(ParameterMaskTest, HoldsOneHundredTwentyEightOrdinalsInTwoWords)
{
    ParameterMask mask;
    // These are the first and last bits of each 64-bit word: 0 and 63 fall in the first, 64 and
    // 127 in the second as its bits 0 and 63. Both words must end up equal.
    for (int32_t ordinal : {0, 63, 64, 127})
        mask.Set(ordinal);
    EXPECT_EQ(mask.words[0], (uint64_t(1) << 63) | 1u);
    EXPECT_EQ(mask.words[1], (uint64_t(1) << 63) | 1u);
    EXPECT_TRUE(mask.Get(127));
    EXPECT_FALSE(mask.Get(126));
    mask.Clear(127);
    EXPECT_FALSE(mask.Get(127));
    mask.SetAll();
    for (int32_t ordinal = 0; ordinal < ParameterMask::Capacity; ++ordinal)
        EXPECT_TRUE(mask.Get(ordinal));
}

// A full set of 128 parameters: every ordinal, both words, is sent, lowest first.
class FullSetController : public ParameterController {
public:
    FullSetController() : ParameterController(nullptr, 7) {}
    ParameterSet& Parameters() const override
    {
        // Built once on first use and shared by each later call. Build() comes after all
        // parameters have been added.
        static const std::unique_ptr<ParameterSet> set = [] {
            auto s = std::make_unique<ParameterSet>(HashName("ControllerStateFullSet"));
            for (int32_t i = 0; i < ParameterSet::MaxParameters; ++i) {
                auto info = std::make_unique<ParameterInfo>(HashName(("Full" + std::to_string(i)).c_str()), "P",
                                                            float(i));
                // Native ids run from 1000 to 1127 while ordinals and values run from 0 to 127, so
                // an id mixed up with an ordinal would show in the test.
                info->SetNativeParameter(1000 + i);
                // The index is captured by value because the getter is called long after the loop
                // has ended.
                info->SetGetter([i](IParameterProvider*) { return ParameterValue(float(i)); });
                s->Add(std::move(info));
            }
            s->Build();
            return s;
        }();
        return *set;
    }
    Color ParameterColor() const override { return {}; }
};

TEST(ParameterMaskTest, AFullSetSendsEveryOrdinalInOrder)
{
    BasePlayer player(48000);
    TableChannelState channel(&player, nullptr);
    FullSetController controller;
    RecordingControllerState state(&channel, &controller);
    state.UpdateUncontrolledNativeParameters();
    ASSERT_EQ(state.sent.size(), size_t(ParameterSet::MaxParameters));
    for (int32_t i = 0; i < ParameterSet::MaxParameters; ++i) {
        EXPECT_EQ(state.sent[size_t(i)].nativeId, uint32_t(1000 + i));
        EXPECT_EQ(state.sent[size_t(i)].value, float(i));
    }
}

// Regression: a controller whose only envelope drives a high-frequency
// parameter sent nothing, since no group bit told the update to look.
TEST(ControllerStateHighFrequencyOnly, AHighFrequencyEnvelopeAloneIsStillSentAtEveryUpdate)
{
    BasePlayer player(48000);
    TableChannelState channel(&player, nullptr);
    StateTestController controller;
    ShapeAdsr(controller.AddAdsr(P::Pitch), 0.2f, 0.2f, 0.5f, 0.3f);
    RecordingControllerState state(&channel, &controller);
    // The ordinary envelope bit must be set even when the only envelope is a high-frequency one,
    // since Update() sends such parameters through that group.
    EXPECT_NE(state.GroupMask() & (1u << int(Group::Envelope)), 0u);
    state.Trigger();
    for (int i = 0; i < 3; ++i)
        state.Update(OneUpdate);
    // Counted by native id, so other values sent in the same updates do not matter: three updates,
    // three pitch values.
    EXPECT_EQ(std::count_if(state.sent.begin(), state.sent.end(),
                            [](const SentValue& v) { return v.nativeId == P::NativeOf(P::Pitch); }),
              3);
}

} // namespace
} // namespace ostra::test
