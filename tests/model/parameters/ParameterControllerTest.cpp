/*
 * Checks which envelopes a controller holds for its parameters and what it reports as driving a
 * parameter: nothing, an envelope or an automation track. The tests build a controller from the
 * shared support code, with or without a project, give it envelopes and then query it by parameter
 * id, envelope id or pointer. The precedence test also passes a channel that claims a track for
 * one chosen parameter, so the answer there depends on the parameter's flags, its envelope and the
 * channel together.
 */
#include <gtest/gtest.h>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/song/Channel.h"
#include "model/envelopes/CurveEnvelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/project/Project.h"
#include "support/EnvelopeTestController.h"

namespace ostra {
namespace {

using testing_support::TestController;
using testing_support::TestParams;

// A channel that reports an automation track for one chosen parameter. The
// control type only asks whether a track exists, so the pointer handed back
// stands for one and is never used.
class AutomatedChannel : public Channel {
public:
    HashName TypeName() const override { return HashName("Test"); }
    AutomationTrack* FindAutomationTrack(ControllerParamId target) const override
    {
        return target == automated ? reinterpret_cast<AutomationTrack*>(&someTrack) : nullptr;
    }

    // Matched on controller id and parameter id together, so the test has to put the controller's
    // id, 5, in it as well.
    ControllerParamId automated;

private:
    static inline int someTrack = 0;
};

TEST(ParameterControllerTest, ControllerWithoutEnvelopes)
{
    TestController controller(nullptr, 42);
    EXPECT_TRUE(controller.Envelopes().empty());
    EXPECT_EQ(controller.FindLargestUniqueId(), 42);
    EXPECT_EQ(controller.FindParamEnvelope(TestParams::Pitch), nullptr);
    EXPECT_FALSE(controller.EnvelopeExists(nullptr));
    // Removing an envelope that is not there throws, while the lookups above just report nothing.
    EXPECT_THROW(controller.RemoveEnvelope(TestParams::Pitch), std::out_of_range);
}

TEST(ParameterControllerTest, CreateFindAndRemoveEnvelopes)
{
    Project project;
    const int32_t id = project.GenerateUniqueId();
    TestController controller(&project, id);
    const int64_t before = controller.ParametersPlayerVersion();
    controller.IncrementParametersPlayerVersion();
    EXPECT_GT(controller.ParametersPlayerVersion(), before);

    Envelope* pitch = controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Pitch), true);
    Envelope* volume = controller.CreateEnvelope(EnvelopeType::CustomCurve, controller.Param(TestParams::Volume), false);
    // The ids come from the project's counter, which has already handed out the controller's own
    // id, so they rise in creation order.
    EXPECT_GT(pitch->Id(), id);
    EXPECT_GT(volume->Id(), pitch->Id());
    EXPECT_TRUE(pitch->Pinned());
    EXPECT_GT(pitch->PlayerVersion(), 0);
    EXPECT_EQ(controller.FindParamEnvelope(TestParams::Volume), volume);
    EXPECT_EQ(controller.FindEnvelope(pitch->Id()), pitch);
    EXPECT_TRUE(controller.EnvelopeExists(volume));
    EXPECT_EQ(controller.FindLargestUniqueId(), volume->Id());
    std::vector<int32_t> owned;
    controller.GatherOwnedIds(owned);
    // The list leaves out the controller's own id and keeps creation order.
    EXPECT_EQ(owned, (std::vector<int32_t>{pitch->Id(), volume->Id()}));

    controller.RemoveEnvelope(TestParams::Pitch);
    EXPECT_EQ(controller.Envelopes().size(), 1u);
    EXPECT_EQ(controller.FindParamEnvelope(TestParams::Pitch), nullptr);
    // Pitch is free again here, so the exception comes from the unknown type name.
    EXPECT_THROW(controller.CreateEnvelope(HashName("Nope"), controller.Param(TestParams::Pitch), false),
                 std::out_of_range);
}

TEST(ParameterControllerTest, PinnedState)
{
    TestController controller(nullptr, 1);
    const ParameterInfo& alwaysPinned = controller.Param(TestParams::Pinned);
    EXPECT_FALSE(controller.IsEnvelopePinned(alwaysPinned)); // no envelope yet
    controller.CreateEnvelope(EnvelopeType::Adsr, alwaysPinned, false);
    // The envelope was created with false, so the pinned answer comes from the parameter itself.
    EXPECT_TRUE(controller.IsEnvelopePinned(alwaysPinned));

    const ParameterInfo& pitch = controller.Param(TestParams::Pitch);
    Envelope* envelope = controller.CreateEnvelope(EnvelopeType::Adsr, pitch, false);
    // Pitch does not force pinning, so here the envelope's own state decides.
    EXPECT_FALSE(controller.IsEnvelopePinned(pitch));
    envelope->SetPinned(true);
    EXPECT_TRUE(controller.IsEnvelopePinned(pitch));
}

TEST(ParameterControllerTest, ControlTypePrecedence)
{
    TestController controller(nullptr, 5);
    AutomatedChannel channel;
    auto controlType = [&](int32_t param, const Channel* on = nullptr) {
        return controller.GetParameterControlType(param, on);
    };

    EXPECT_EQ(controlType(TestParams::Pitch), ParameterControlType::None);
    controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Pitch), false);
    EXPECT_EQ(controlType(TestParams::Pitch), ParameterControlType::AdsrEnvelope);
    EXPECT_EQ(controlType(TestParams::Pitch, &channel), ParameterControlType::AdsrEnvelope);

    // An envelope of a kind the flags do not allow drives nothing.
    controller.AddEnvelope(TestParams::NoAdsr,
                           EnvelopeType::Types[0].create(&controller, 6, &controller.Param(TestParams::NoAdsr)));
    EXPECT_EQ(controlType(TestParams::NoAdsr), ParameterControlType::None);
    // Clears the parameter so that the allowed curve envelope becomes the one the query finds.
    controller.RemoveEnvelope(TestParams::NoAdsr);
    controller.CreateEnvelope(EnvelopeType::CustomCurve, controller.Param(TestParams::NoAdsr), false);
    EXPECT_EQ(controlType(TestParams::NoAdsr), ParameterControlType::CurveEnvelope);

    // An automation track wins over the envelope, where the flags allow it.
    channel.automated = ControllerParamId(5, TestParams::NoAdsr);
    EXPECT_EQ(controlType(TestParams::NoAdsr, &channel), ParameterControlType::AutomationTrack);
    // Pitch does not accept automation, so the matching track is ignored and its ADSR envelope
    // stays in charge.
    channel.automated = ControllerParamId(5, TestParams::Pitch);
    EXPECT_EQ(controlType(TestParams::Pitch, &channel), ParameterControlType::AdsrEnvelope);
    channel.automated = ControllerParamId(5, TestParams::Plain);
    EXPECT_EQ(controlType(TestParams::Plain, &channel), ParameterControlType::AutomationTrack);
    // Without a channel there is nothing to ask for a track, and Plain has no envelope either.
    EXPECT_EQ(controlType(TestParams::Plain), ParameterControlType::None);

    // An id outside the parameter set is an error, not a parameter that nothing drives.
    EXPECT_THROW(controlType(HashName("NotInTheSet")), std::out_of_range);
}

} // namespace
} // namespace ostra
