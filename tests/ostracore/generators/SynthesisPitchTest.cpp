// Every pitched synthesis kind, rendered at notes across the range the
// program sends (12..119): measured pitch, level, finiteness and DC.
#include <gtest/gtest.h>

#include "SignalMeasure.h"
#include "SynthesisKinds.h"

namespace oc::testing {
namespace {

struct PitchCase {
    KindCase kind;
    double note;
};

void PrintTo(const PitchCase& c, std::ostream* os)
{
    *os << c.kind.name << " at note " << c.note;
}

std::string PitchCaseName(const ::testing::TestParamInfo<PitchCase>& info)
{
    return info.param.kind.name + "_note" + std::to_string(static_cast<int>(info.param.note));
}

std::vector<PitchCase> AllPitchCases()
{
    std::vector<PitchCase> cases;
    for (const KindCase& kind : PitchedKinds())
        for (double note : {12.0, 45.0, 69.0, 72.0, 96.0, 119.0})
            cases.push_back({kind, note});
    return cases;
}

class SynthesisPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SynthesisPitch, SoundsAtTheSentFrequency)
{
    const double f = NoteFrequency(GetParam().note);
    auto g = MakeKind(GetParam().kind.type);
    ASSERT_NE(g, nullptr);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, static_cast<float>(f));
    // At least 30 periods, skipping the start-up.
    const int frames = std::max(48000, static_cast<int>(30.0 * kRate / f) + 4800);
    const auto out = Tail(RenderLeft(*g, frames), 4800);

    ASSERT_TRUE(AllFinite(out));
    EXPECT_NEAR(ZeroCrossingFrequency(out), f, f * 0.005);
    // Every kind plays near full scale, never far beyond it.
    EXPECT_GT(Rms(out), 0.4);
    EXPECT_LT(Peak(out), 1.3);
    EXPECT_LT(std::fabs(Mean(out)), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SynthesisPitch, ::testing::ValuesIn(AllPitchCases()), PitchCaseName);

class SynthesisDrift : public ::testing::TestWithParam<KindCase> {};

// Ten seconds in, the output is still centred: no level creeps away from the
// waveform.
TEST_P(SynthesisDrift, StaysCentredOverLongNotes)
{
    auto g = MakeKind(GetParam().type);
    g->SetFloat(id::PARAM_GEN_FREQUENCY, 441.0f);
    const auto out = RenderLeft(*g, 10 * 48000);
    const std::vector<float> first(out.begin() + 4800, out.begin() + 48000);
    const std::vector<float> last(out.end() - 43200, out.end());
    EXPECT_TRUE(AllFinite(out));
    EXPECT_NEAR(Mean(last), Mean(first), 1e-3);
    EXPECT_LT(std::fabs(Mean(last)), 0.01);
    EXPECT_NEAR(Rms(last), Rms(first), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SynthesisDrift, ::testing::ValuesIn(PitchedKinds()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace oc::testing
