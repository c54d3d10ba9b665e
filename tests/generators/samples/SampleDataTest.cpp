/*
 * Checks the sample data classes on small inputs whose results can be worked out by hand, then the
 * Sample that joins a source and a target. The first half feeds float PCM or raw bytes into single
 * data objects and inspects the encoded bytes, the decoded values or the pass-through answer. The
 * second half edits through parameter sets. Such a set is shared by many objects, so the object
 * passed along with a call decides the value and whether it can be edited.
 */
#include <gtest/gtest.h>

#include "model/base/Blob.h"
#include "generators/samples/Dpcm1BitSampleData.h"
#include "generators/samples/Pcm7BitSampleData.h"
#include "model/samples/PcmFloatSampleData.h"
#include "model/parameters/ParameterSet.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleDataParameters.h"
#include "model/samples/SampleFormat.h"

namespace ostra {
namespace {

// One padding case: the mode, the size expected for an input of 100 bytes, the expected last byte,
// and the constant level that fills the whole input.
struct PadCase {
    int32_t mode;
    size_t bytes;
    // Compared just when the data grew beyond 100 bytes, so the Trim case leaves it at 0.
    uint8_t fill;
    float lastSample;
};

// GoogleTest finds this overload through the namespace of PadCase and uses it to print the
// parameter. Without it, the raw bytes of the struct would be shown.
void PrintTo(const PadCase& c, std::ostream* os)
{
    *os << "mode " << c.mode << " from " << c.bytes << " bytes";
}

class DpcmPadTest : public ::testing::TestWithParam<PadCase> {};

// DMC lengths have the form 16 n + 1. The neighbours of 100 are 97 (n = 6) and 113 (n = 7), so Pad
// goes up to 113 and Trim goes down to 97.
TEST_P(DpcmPadTest, HundredBytesReachTheDmcLength)
{
    const PadCase c = GetParam();
    Dpcm1BitSampleData data;
    // The mode has to be set before the conversion, which applies it to the encoded bytes.
    data.SetPadMode(c.mode);
    // 800 samples at the data's own rate encode to exactly 100 bytes.
    data.SetFromPcmData(std::vector<float>(800, c.lastSample), nullptr, 0.0f, -1);
    EXPECT_EQ(data.DataSizeBytes(), int32_t(c.bytes));
    // Each byte holds eight one-bit samples, so 113 bytes count as 904.
    EXPECT_EQ(data.NumSamples(), int32_t(c.bytes) * 8);
    if (c.bytes > 100) {
        const auto* bytes = static_cast<const uint8_t*>(data.DataPointerLeft());
        EXPECT_EQ(bytes[c.bytes - 1], c.fill);
    }
}

// The fill bytes alternate up and down steps, so the level hovers and does not drift. Read from
// the lowest bit, 0xAA starts with a step down, which suits a sound ending at the top, and 0x55
// starts with a step up, which suits one ending at the bottom.
INSTANTIATE_TEST_SUITE_P(Modes, DpcmPadTest,
                         ::testing::Values(PadCase{DpcmPadMode::Pad, 113, 0xAA, 1.0f},
                                           PadCase{DpcmPadMode::Pad, 113, 0x55, -1.0f},
                                           PadCase{DpcmPadMode::Trim, 97, 0, 1.0f}));

TEST(SampleDataTest, EmptyDpcmInputBecomesOneFillByteUnlessRounded)
{
    Dpcm1BitSampleData pad;
    pad.SetFromPcmData({}, nullptr, 0.0f, -1);
    // One byte is the shortest length of the form 16 n + 1, with n = 0.
    ASSERT_EQ(pad.DataSizeBytes(), 1);
    EXPECT_EQ(*static_cast<const uint8_t*>(pad.DataPointerLeft()), 0x55);
    Dpcm1BitSampleData round;
    round.SetPadMode(DpcmPadMode::Round);
    // 1000 samples make 125 bytes, which is not a valid length. The check accepts any length of
    // the form 16 n + 1, such as 113 or 129.
    round.SetFromPcmData(std::vector<float>(1000, 0.0f), nullptr, 0.0f, -1);
    EXPECT_EQ((round.DataSizeBytes() - 1) % 16, 0);
}

TEST(SampleDataTest, ReversedDmcSourceDecodesReversed)
{
    // 0x80 is 0x01 with its bits mirrored, so reversing the second one has to give the same step
    // sequence.
    Dpcm1BitSampleData plain(true, {0x01});
    Dpcm1BitSampleData reversed(true, {0x80});
    reversed.SetReverseBits(true);
    EXPECT_EQ(*plain.GetPcmData(0), *reversed.GetPcmData(0));
    // The first bit moves the counter from the DAC start of 64 up by 2.
    EXPECT_FLOAT_EQ((*plain.GetPcmData(0))[1], 66.0f / 127.0f * 2.0f - 1.0f);
}

TEST(SampleDataTest, Pcm7BitCodes)
{
    Pcm7BitSampleData data;
    // The range -1 to 1 is spread over 0 to 127. Silence falls on 63.5 and is rounded up to 64.
    data.SetFromPcmData({-1.0f, 0.0f, 1.0f}, nullptr, 0.0f, -1);
    const auto* bytes = static_cast<const uint8_t*>(data.DataPointerLeft());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 64);
    EXPECT_EQ(bytes[2], 127);
}

TEST(SampleDataTest, PassThroughRules)
{
    PcmFloatSampleData stereo48(true, 48000, {0.1f}, std::vector<float>{0.2f});
    PcmFloatSampleData mono48(true, 48000, {0.1f}, std::nullopt);
    PcmFloatSampleData target;
    target.InitializeForSource(stereo48, 7);
    EXPECT_TRUE(target.IsPassThrough());
    EXPECT_EQ(target.LoopPoint(), 7);
    // The target took over the stereo source's settings, so that source still passes through,
    // while the mono one with the same rate and format does not.
    EXPECT_TRUE(target.CanPassThrough(stereo48));
    EXPECT_FALSE(target.CanPassThrough(mono48));
    // Channel -1 asks for the mix of both sides: (0.1 + 0.2) / 2 = 0.15.
    EXPECT_FLOAT_EQ((*stereo48.GetPcmData(-1))[0], 0.15f);
    Dpcm1BitSampleData dpcm(true, {0});
    Dpcm1BitSampleData dpcmTarget;
    // A matching format is not enough here: DPCM data with default target settings is still
    // converted.
    EXPECT_FALSE(dpcmTarget.CanPassThrough(dpcm));
}

TEST(SampleDataTest, FormatTable)
{
    EXPECT_EQ(SampleFormat::GetIndexForName(SampleFormat::Dpcm1Bit), 2);
    // An unknown name gives -1 from the index lookup but throws from the type lookup, so callers
    // have to handle the two differently.
    EXPECT_EQ(SampleFormat::GetIndexForName(HashName("Nope")), -1);
    EXPECT_THROW(SampleFormat::GetTypeForName(HashName("Nope")), std::runtime_error);
    EXPECT_TRUE(SampleFormat::GetTypeForName(SampleFormat::PcmFloat));
}

TEST(SampleDataTest, DpcmTargetFollowsItsDpcmSourceSettings)
{
    // With a DPCM source the target starts out as DPCM too, and the two static casts below depend
    // on that.
    Sample sample(nullptr, 1, "S", {}, {}, std::make_unique<Dpcm1BitSampleData>(true, std::vector<uint8_t>{0x0F, 0xF0}));
    auto& source = static_cast<Dpcm1BitSampleData&>(*sample.SourceData());
    auto& target = static_cast<Dpcm1BitSampleData&>(*sample.TargetData());
    ParameterSet& output = target.Parameters();
    // The same class hands out one of two shared sets, depending on whether the object is a source
    // or a target.
    EXPECT_EQ(&output, &Dpcm1BitSampleData::OutputParameters());
    EXPECT_NE(&source.Parameters(), &output);
    EXPECT_EQ(output.Count(), 4);
    EXPECT_EQ(source.Parameters().Count(), 3);

    const int32_t versionBefore = sample.SourceVersion();
    source.Parameters().Find(SampleDataParameters::DacInitialValue)->SetValue(&source, ParameterValue(int32_t(20)));
    // One edit must raise the version by exactly one, which lets others notice that the source
    // changed.
    EXPECT_EQ(sample.SourceVersion(), versionBefore + 1);
    // The new start value reaches the target without a call to UpdateTargetData. It belongs to the
    // source, so the target shows it but does not let it be edited.
    EXPECT_EQ(target.DacInitialValue(), 20);
    EXPECT_FALSE(output.Find(SampleDataParameters::DacInitialValue)->IsEditable(&target));
    EXPECT_TRUE(source.Parameters().Find(SampleDataParameters::DacInitialValue)->IsEditable(&source));

    // The value is an index into the table of 16 frequencies, not a rate in hertz.
    output.Find(SampleDataParameters::SampleRate)->SetValue(&target, ParameterValue(int32_t(0)));
    EXPECT_FLOAT_EQ(target.SampleRate(), Dpcm1BitSampleData::Frequencies[0]);
    EXPECT_EQ(output.Find(SampleDataParameters::SampleRate)->GetListItems(&target).size(), 16u);
}

TEST(SampleDataTest, MonoIsEditableOnlyForStereoSources)
{
    Sample mono(nullptr, 1, "M", {}, {}, std::make_unique<PcmFloatSampleData>(true, 48000, std::vector<float>{0.0f}, std::nullopt));
    Sample stereo(nullptr, 2, "S", {}, {}, std::make_unique<PcmFloatSampleData>(true, 48000, std::vector<float>{0.0f}, std::vector<float>{0.0f}));
    // One ParameterInfo serves both samples below, and its answers differ with the target passed
    // in.
    const ParameterInfo* monoParam = PcmFloatSampleData::OutputParameters().Find(SampleDataParameters::Mono);
    ASSERT_NE(monoParam, nullptr);
    // A mono source has no second channel to mix in, so the setting reads true and is locked.
    EXPECT_TRUE(monoParam->GetValue(mono.TargetData()).Boolean());
    EXPECT_FALSE(monoParam->IsEditable(mono.TargetData()));
    EXPECT_TRUE(monoParam->IsEditable(stereo.TargetData()));
    EXPECT_EQ(PcmFloatSampleData::InputParameters().Id(), SampleDataParameters::SetId(SampleFormat::PcmFloat, true));
    EXPECT_FALSE(PcmFloatSampleData::InputParameters().Find(SampleDataParameters::SampleRate)->IsEditable(mono.SourceData()));
}

TEST(SampleDataTest, SampleParametersDriveTheSample)
{
    Sample sample(nullptr, 1, "Kick", {}, {}, std::make_unique<PcmFloatSampleData>(true, 48000, std::vector<float>(100, 0.5f), std::nullopt));
    ParameterSet& parameters = sample.Parameters();
    std::vector<int32_t> ids;
    for (const auto& info : parameters)
        ids.push_back(info->Id());
    // The vectors are compared whole, so the order of the parameters counts as well as their
    // presence.
    const std::vector<int32_t> expected{HashName("Name"),       HashName("Color"),     HashName("TargetFormat"),
                                        HashName("VolumeAdjust"), HashName("FineTuning"), HashName("Normalize"),
                                        HashName("Trim"),       HashName("LoopPoint"), HashName("Edit")};
    EXPECT_EQ(ids, expected);
    // The spaces around the name are stripped on the way in.
    parameters.Find(HashName("Name"))->SetValue(&sample, ParameterValue("  Snare  "));
    EXPECT_EQ(sample.Name(), "Snare");
    // The parameter takes an index into the format table, where 2 is Dpcm1Bit. That format also
    // locks the loop point, as checked below.
    parameters.Find(HashName("TargetFormat"))->SetValue(&sample, ParameterValue(int32_t(2)));
    EXPECT_EQ(sample.TargetFormat(), SampleFormat::Dpcm1Bit);
    EXPECT_FALSE(parameters.Find(HashName("LoopPoint"))->IsEditable(&sample));
    parameters.Find(HashName("Trim"))->SetValue(&sample, ParameterValue(true));
    // Trimming starts with the full range, and its end is inclusive: 100 frames give 99.
    EXPECT_EQ(sample.TrimMax(), 99);
    // The edits mark the target as outdated and do not convert it on the spot.
    EXPECT_TRUE(sample.TargetDataDirty());
}

} // namespace
} // namespace ostra
