/*
 * Puts envelope controllers through the project buffers and checks what comes back. Save and Load
 * make the same Serialize call, and the type of buffer passed in decides whether it writes or
 * reads. The tests save a populated source, then load the bytes into another object or compare
 * hashes, sometimes after changing the loading side or the bytes. Two outcomes are kept apart: an
 * envelope whose parameter cannot be used is dropped with a warning, while an unknown set, unknown
 * kind or wrong vertex count throws CorruptedDataError.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/envelopes/AdsrEnvelope.h"
#include "model/envelopes/AdsrEnvelopePreset.h"
#include "model/base/CorruptedDataError.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/envelopes/SequenceEnvelope.h"
#include "support/EnvelopeTestController.h"
#include "platform/log/Log.h"

namespace ostra {
namespace {

using testing_support::TestController;
using testing_support::TestParams;

// The bytes are returned by value, so they stay valid after the local buffer is gone.
std::vector<uint8_t> Save(ParameterController& controller, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    ProjectSaveBuffer save(nullptr, flags);
    controller.Serialize(save);
    return save.GetBuffer();
}

// The version is fixed to the current one, which is the layout Save writes. Flags have to be the
// same as those used for saving.
void Load(ParameterController& controller, const std::vector<uint8_t>& bytes,
          ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    ProjectLoadBuffer load(nullptr, bytes, ProjectBuffer::CurrentVersion, flags);
    controller.Serialize(load);
}

// An ADSR with every field away from its default, and a sequence envelope.
void Populate(TestController& controller)
{
    auto& adsr = static_cast<AdsrEnvelope&>(
        *controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Volume), true));
    // The preset has to come first: it rebuilds the vertices and sets the segment powers back to
    // zero, so powers set earlier would be lost.
    adsr.SetFromPreset(AdsrEnvelopePreset::Pad);
    adsr.SetAttackPower(1.5f);
    adsr.SetReleasePower(-2.0f);
    adsr.SetDelayTime(0.25f);
    // Volume gives an ADSR its velocity and key curves. On Pitch this pointer would be null.
    adsr.VelocityScale()->SetPoint1({1, 0.5f});
    auto* sequence = controller.CreateEnvelope(EnvelopeType::Sequence, controller.Param(TestParams::Pitch), false);
    // A sequence envelope on Pitch has an after-touch scale but no after-touch rate, so the scale
    // is the one dynamics curve that can be changed here.
    sequence->AfterTouchScale()->SetPoint0({0.2f, 0.3f});
}

TEST(EnvelopeSerializationTest, ControllerWithEnvelopesLoadsBackEqual)
{
    TestController original(nullptr, 12);
    Populate(original);
    const auto bytes = Save(original);

    TestController loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.Id(), 12);
    // Stops the test here on a wrong count, because the checks below index both envelopes.
    ASSERT_EQ(loaded.Envelopes().size(), 2u);
    // Saving the loaded copy again must give the same bytes, which also covers stored values not
    // checked one by one below, such as the release power.
    EXPECT_EQ(Save(loaded), bytes);

    const auto& adsr = static_cast<const AdsrEnvelope&>(*loaded.Envelopes()[0]);
    EXPECT_EQ(adsr.TypeName(), EnvelopeType::Adsr);
    EXPECT_EQ(adsr.Parameter(), &loaded.Param(TestParams::Volume));
    EXPECT_EQ(adsr.ParameterController(), &loaded);
    // The powers and the delay were changed after the preset was applied, yet the preset name
    // stays Pad: those edits do not turn it into Custom.
    EXPECT_EQ(adsr.Preset(), AdsrEnvelopePreset::Pad.hash);
    EXPECT_EQ(adsr.AttackPower(), 1.5f);
    EXPECT_EQ(adsr.DelayTime(), 0.25f);
    EXPECT_TRUE(adsr.Pinned());
    EXPECT_EQ(adsr.VelocityScale()->Point1(), (PointF{1, 0.5f}));
    // The zero tolerance is deliberate, since floats stored in binary come back exactly.
    EXPECT_TRUE(adsr.GetCurve().IsIdenticalTo(
        static_cast<const AdsrEnvelope&>(*original.Envelopes()[0]).GetCurve(), 0.0f));
    EXPECT_EQ(loaded.Envelopes()[1]->TypeName(), EnvelopeType::Sequence);
    EXPECT_EQ(loaded.Envelopes()[1]->AfterTouchScale()->Point0(), (PointF{0.2f, 0.3f}));
}

TEST(EnvelopeSerializationTest, HashIgnoresIdsButNotShapes)
{
    TestController a(nullptr, 1);
    TestController b(nullptr, 500);
    Populate(a);
    Populate(b);
    auto hash = [](ParameterController& controller) {
        // A new buffer with the same seed for each call keeps the two hashes comparable and
        // carries no state from one to the other.
        ProjectHashBuffer buffer(ProjectBufferFlags::None, 0x811C9DC5);
        controller.Serialize(buffer);
        return buffer.Hash();
    };
    EXPECT_EQ(hash(a), hash(b));
    // Pad has a decay of 0.5, from 0.5 to 1. A decay of 2 moves that vertex to 2.5 and the last
    // one from 1.5 to 3, so the shapes now differ.
    static_cast<AdsrEnvelope&>(*b.Envelopes()[0]).SetDecayTime(2.0f);
    EXPECT_NE(hash(a), hash(b));
}

TEST(EnvelopeSerializationTest, LoadedValuesAreClampedToTheLoadingOwnersRange)
{
    TestController original(nullptr, 3);
    original.limit = 1.0f;
    // The new envelope has the Lead shape, whose peak and sustain are at 1. That fits the limit of
    // 1 here but not the lower limit used for loading.
    original.CreateEnvelope(EnvelopeType::Adsr, original.Param(TestParams::Limited), false);
    auto bytes = Save(original);

    // The record is read before the owner's values, so the range comes from
    // the controller that loads it.
    TestController loaded;
    // Has to be set before Load, because the clamp happens while the envelope is being read.
    // Levels of 1 then come back as at most 0.5.
    loaded.limit = 0.5f;
    Load(loaded, bytes);
    ASSERT_EQ(loaded.Envelopes().size(), 1u);
    const auto& adsr = static_cast<const AdsrEnvelope&>(*loaded.Envelopes()[0]);
    for (const PointF& vertex : adsr.GetCurve().Vertices())
        EXPECT_LE(vertex.y, 0.5f);
    // A shape changed by the clamp is no longer the stored preset.
    EXPECT_EQ(adsr.Preset(), AdsrEnvelopePreset::Custom.hash);
}

TEST(EnvelopeSerializationTest, SkipEnvelopeParamKeepsTheLoadingEnvelopesParameter)
{
    TestController controller(nullptr, 3);
    auto& source = static_cast<AdsrEnvelope&>(
        *controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Pitch), false));
    // The target sits on a different parameter from the source, so a parameter taken over from the
    // record would show up as Pitch.
    auto& target = static_cast<AdsrEnvelope&>(
        *controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Limited), false));
    source.SetDelayTime(0.75f);
    source.SetSustainGain(0.25f);

    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::SkipEnvelopeParam);
    source.Serialize(save);
    // The load buffer reads through a span over the bytes held by the save buffer, so that buffer
    // must stay alive until the target is filled.
    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), ProjectBuffer::CurrentVersion,
                           ProjectBufferFlags::SkipEnvelopeParam);
    target.Serialize(load);
    EXPECT_EQ(target.Parameter(), &controller.Param(TestParams::Limited));
    EXPECT_EQ(target.DelayTime(), 0.75f);
    EXPECT_EQ(target.SustainGain(), 0.25f);
}

// A file written when a parameter existed that this build does not know.
TEST(EnvelopeSerializationTest, EnvelopeOfAParameterMissingFromItsSetIsDroppedWithALogLine)
{
    const HashName setId("EnvelopeSerializationTestRemovedParameter");
    std::vector<uint8_t> bytes;
    {
        // The set is declared before the controller so that it is destroyed after it, as the
        // controller's envelope points at one of its parameters. Both are gone at the end of the
        // block, which frees the id for the second set.
        ParameterSet older(setId);
        older.Add(std::make_unique<ParameterInfo>(HashName("Removed"), "Removed", 0.0f))
            .SetFlags(ParameterFlags::AllowAllEnvelope);
        older.Build();
        TestController controller(nullptr, 8);
        controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Pitch), false);
        // Creating the envelope directly and adding it by name lets the test choose id 9, which
        // the log check looks for later.
        controller.AddEnvelope(HashName("Removed"), EnvelopeType::Types[0].create(&controller, 9, &older[0]));
        bytes = Save(controller);
    }
    // The same set id exists again but without the parameter. The set is therefore found and just
    // the one envelope is dropped; with no such set the whole load would throw.
    ParameterSet current(setId);
    current.Build();

    // Clears warnings left by earlier tests, which could otherwise satisfy the check below.
    Log::ClearLastMessages();
    TestController loaded;
    Load(loaded, bytes);
    ASSERT_EQ(loaded.Envelopes().size(), 1u);
    EXPECT_EQ(loaded.Envelopes()[0]->Parameter(), &loaded.Param(TestParams::Pitch));
    EXPECT_NE(Log::GetLastMessage(LogSeverity::Warning).find("Dropped envelope 9"), std::string::npos)
        << Log::GetLastMessage(LogSeverity::Warning);
    // The dropped envelope's id 9 no longer counts, so the largest id is the controller's own 8.
    EXPECT_EQ(loaded.FindLargestUniqueId(), 8);
}

TEST(EnvelopeSerializationTest, EnvelopeOfAnotherKindsParameterIsDropped)
{
    // This set stays alive during the load, so its parameter can still be found. The envelope is
    // dropped because that parameter does not belong to the loading controller's own set.
    ParameterSet foreign(HashName("EnvelopeSerializationTestForeign"));
    foreign.Add(std::make_unique<ParameterInfo>(HashName("Foreign"), "Foreign", 0.0f));
    foreign.Build();
    TestController controller(nullptr, 8);
    controller.AddEnvelope(HashName("Foreign"), EnvelopeType::Types[0].create(&controller, 9, &foreign[0]));

    Log::ClearLastMessages();
    TestController loaded;
    Load(loaded, Save(controller));
    EXPECT_TRUE(loaded.Envelopes().empty());
    EXPECT_FALSE(Log::GetLastMessage(LogSeverity::Warning).empty());
}

TEST(EnvelopeSerializationTest, UnknownSetOrKindFailsTheLoadAsCorrupted)
{
    std::vector<uint8_t> unknownSet;
    {
        // The set ends with this block, before the load, so the saved set id no longer leads to
        // anything.
        ParameterSet gone(HashName("EnvelopeSerializationTestGone"));
        gone.Add(std::make_unique<ParameterInfo>(HashName("X"), "X", 0.0f));
        gone.Build();
        TestController controller(nullptr, 8);
        controller.AddEnvelope(HashName("X"), EnvelopeType::Types[0].create(&controller, 9, &gone[0]));
        unknownSet = Save(controller);
    }
    TestController loaded;
    EXPECT_THROW(Load(loaded, unknownSet), CorruptedDataError);

    TestController controller(nullptr, 8);
    controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Pitch), false);
    auto unknownKind = Save(controller);
    const int32_t bogus = HashName("Bogus");
    // The id and the count take four bytes each, so the kind hash starts at byte 8. Copying with
    // memcpy avoids any alignment demands on the byte vector.
    std::memcpy(&unknownKind[8], &bogus, 4); // id, count, then the first kind hash
    EXPECT_THROW(Load(loaded, unknownKind), CorruptedDataError);
}

TEST(EnvelopeSerializationTest, AdsrWithoutFiveVerticesFailsTheLoadAsCorrupted)
{
    TestController controller(nullptr, 8);
    auto& adsr = static_cast<AdsrEnvelope&>(
        *controller.CreateEnvelope(EnvelopeType::Adsr, controller.Param(TestParams::Pitch), false));
    // Takes the curve from five vertices to four. An ADSR reads its stage times from fixed vertex
    // positions, so a record with another count cannot be used.
    adsr.GetCurve().DeleteVertex(2);
    TestController loaded;
    EXPECT_THROW(Load(loaded, Save(controller)), CorruptedDataError);
}

} // namespace
} // namespace ostra
