// The wave-table kinds: the stepping through the waves while held and
// after the release, edits of the table while a voice plays, what each
// kind sends with its wave, the FDS modulation table and the value range
// of the generic wave-table generator.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/kinds/NesFdsGeneratorState.h"
#include "engine/kinds/WaveTableSetGeneratorState.h"
#include "engine/kinds/WaveTableSetState.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"
#include "support/GeneratorKindsEnvironment.h"
#include "tests/engine/kinds/KindVoice.h"

namespace ostra::test {
namespace {

using Id = uint32_t;

WaveTableSet& SetOf(Generator* generator)
{
    return *dynamic_cast<IWaveTableGenerator*>(generator)->WaveTableSet();
}

// A generic wave-table generator's set of `count` waves.
struct WaveTableSetStateTest : ::testing::Test {
    KindVoice voice{GeneratorType::WaveTable};
    WaveTableSet& set = SetOf(voice.generator);

    void Shape(int32_t count, int32_t loop, int32_t release, int32_t rate)
    {
        set.SetWaveCount(0, count);
        set.Table0()->SetLoop(loop);
        set.Table0()->SetRelease(release);
        set.SetWaveAdvanceRate(rate);
    }

    // The wave index after each update, and whether that update sent it.
    static std::vector<int32_t> Steps(WaveTableSetState& state, int32_t updates, std::vector<bool>* sent = nullptr)
    {
        std::vector<int32_t> indexes;
        for (int32_t i = 0; i < updates; ++i) {
            const bool send = state.Update();
            if (sent)
                sent->push_back(send);
            indexes.push_back(state.WaveIndex());
        }
        return indexes;
    }
};

TEST_F(WaveTableSetStateTest, AHeldNoteLoopsBeforeTheReleasePointAndTheReleasePlaysOnToTheEnd)
{
    Shape(8, 2, 6, 1);
    WaveTableSetState state(&set);
    state.Trigger();
    std::vector<bool> sent;
    // Every second update steps.
    EXPECT_EQ(Steps(state, 12, &sent), (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 2}));
    EXPECT_EQ(sent, (std::vector<bool>{true, true, false, true, false, true, false, true, false, true, false, true}));
    EXPECT_EQ(Steps(state, 8), (std::vector<int32_t>{2, 3, 3, 4, 4, 5, 5, 2}));
    state.Release();
    EXPECT_TRUE(state.Released());
    EXPECT_EQ(state.WaveIndex(), 6);
    EXPECT_EQ(Steps(state, 6), (std::vector<int32_t>{6, 7, 7, 7, 7, 7}));
}

TEST_F(WaveTableSetStateTest, TheRateSetsHowManyUpdatesEachWaveLasts)
{
    Shape(8, -1, -1, 3);
    WaveTableSetState state(&set);
    state.Trigger();
    std::vector<bool> sent;
    EXPECT_EQ(Steps(state, 9, &sent), (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 2, 2}));
    // The first update sends wave 0, which the trigger marked.
    EXPECT_TRUE(sent[0]);
    EXPECT_FALSE(sent[1]);
    EXPECT_TRUE(sent[3]);
}

TEST_F(WaveTableSetStateTest, ReleasesThatChangeNothing)
{
    // No release point: the loop goes on after the note's release.
    Shape(4, 1, -1, 1);
    WaveTableSetState looping(&set);
    looping.Trigger();
    Steps(looping, 8);
    looping.Release();
    EXPECT_FALSE(looping.Released());
    EXPECT_EQ(Steps(looping, 4), (std::vector<int32_t>{1, 2, 2, 3}));

    // Standing on the release point: the held behaviour goes on.
    Shape(4, 0, 0, 1);
    WaveTableSetState onRelease(&set);
    onRelease.Trigger();
    onRelease.Release();
    EXPECT_FALSE(onRelease.Released());
    EXPECT_EQ(onRelease.WaveIndex(), 0);
}

TEST_F(WaveTableSetStateTest, ShrinkingTheTableClampsTheIndexAndResendsTheWave)
{
    Shape(8, -1, -1, 1);
    WaveTableSetState state(&set);
    state.Trigger();
    Steps(state, 14);
    ASSERT_EQ(state.WaveIndex(), 7);
    EXPECT_FALSE(state.CheckForUserModifications());
    set.SetWaveCount(0, 3);
    set.Table0()->IncrementPlayerVersion();
    EXPECT_TRUE(state.CheckForUserModifications());
    EXPECT_EQ(state.WaveIndex(), 2);
    EXPECT_TRUE(state.Update());
    ASSERT_EQ(state.GetTableData().size(), size_t(set.WaveSize()));
    EXPECT_EQ(state.GetTableData().data(), set.Table0()->Span().data() + 2 * set.WaveSize());
}

TEST(WaveTableGeneratorStatesTest, EachKindSendsItsWaveWithItsSizeWhereItHasOne)
{
    const struct {
        HashName kind;
        std::vector<Id> wave;
    } cases[] = {
        {GeneratorType::GameBoyWave, {OstraCore::PARAM_GB_WAVE_DATA}},
        {GeneratorType::NesFds, {OstraCore::PARAM_NES_FDS_WAVE_DATA}},
        {GeneratorType::NesNamco163, {OstraCore::PARAM_NES_N163_WAVE_SIZE, OstraCore::PARAM_NES_N163_WAVE_DATA}},
        {GeneratorType::WaveTable, {OstraCore::PARAM_WT_SIZE, OstraCore::PARAM_WT_DATA}},
    };
    const std::vector<Id> allIds{OstraCore::PARAM_GB_WAVE_DATA, OstraCore::PARAM_NES_FDS_WAVE_DATA,
                                 OstraCore::PARAM_NES_N163_WAVE_SIZE, OstraCore::PARAM_NES_N163_WAVE_DATA,
                                 OstraCore::PARAM_WT_SIZE, OstraCore::PARAM_WT_DATA};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.ToString());
        KindVoice voice(c.kind);
        WaveTableSet& set = SetOf(voice.generator);
        voice.Start();
        voice.Trigger(60);
        EXPECT_TRUE(voice.Ids(allIds).empty());
        voice.Update();
        EXPECT_EQ(voice.Ids(allIds), c.wave);
        const CoreCall data = voice.Calls({c.wave.back()}).at(0);
        EXPECT_EQ(data.data, set.Table0()->Span().data());
        if (c.wave.size() == 2) {
            EXPECT_EQ(voice.Calls({c.wave.front()}).at(0).value, float(set.WaveSize()));
        }
        int32_t a = 0, b = 0;
        float positionA = -1.0f, positionB = -1.0f;
        EXPECT_TRUE(voice.state->GetPlayingWaveTablePosition(a, b, positionA, positionB));
        EXPECT_EQ(a, set.Table0()->Id());
        EXPECT_EQ(b, -1);
        EXPECT_GE(positionA, 0.0f);
    }
}

TEST(WaveTableGeneratorStatesTest, AWaveTheTableCannotHoldIsNotHandedOver)
{
    KindVoice voice(GeneratorType::WaveTable);
    WaveTableSet& set = SetOf(voice.generator);
    voice.Start();
    voice.Trigger(60);
    // The release point of a table loaded from a damaged file may lie
    // past its waves.
    set.Table0()->SetRelease(set.Table0()->WaveCount() + 3);
    voice.voice->Release(10);
    voice.Update();
    const std::vector<CoreCall> sent = voice.Calls({OstraCore::PARAM_WT_DATA});
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().data, nullptr);
}

TEST(WaveTableGeneratorStatesTest, ABitDepthOfFourSendsTheRangeZeroToFifteen)
{
    KindVoice voice(GeneratorType::WaveTable);
    SetOf(voice.generator).SetBitDepth(4);
    voice.core.Clear();
    voice.Start();
    EXPECT_EQ(voice.Calls({OstraCore::PARAM_WT_VALUE_MIN}).at(0).value, 0.0f);
    EXPECT_EQ(voice.Calls({OstraCore::PARAM_WT_VALUE_MAX}).at(0).value, 15.0f);
}

TEST(WaveTableGeneratorStatesTest, FdsModulationCodesMakeTheSumFollowTheEnvelope)
{
    struct Case {
        std::vector<float> values;
        std::vector<uint8_t> firstCodes;
    };
    const Case cases[] = {
        // 2, 4, 8: for 10 the sums 8 and 12 are as near, the lower code wins.
        {{7.0f, 2.0f, 4.0f, 10.0f}, {4, 1, 1, 2, 4}},
        {{0.0f, -2.0f, -2.0f, 0.0f, 3.0f}, {4, 7, 0, 4, 1}},
        // Halves round away from zero: 0.5 is 1, the nearest reachable sums
        // 0 and 2 tie and code 0 wins.
        {{0.0f, 0.5f}, {4, 0, 4}},
        // A list shorter than the table counts the rest as 0 (reset).
        {{}, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, NesFdsGeneratorState::ModulationTableLength> codes{};
        NesFdsGeneratorState::BuildModulationTable(c.values, codes);
        for (size_t i = 0; i < c.firstCodes.size(); ++i)
            EXPECT_EQ(int(codes[i]), int(c.firstCodes[i])) << "code " << i;
    }
    // The sum never leaves -64..63, however far the envelope goes.
    std::vector<float> far(32, 200.0f);
    std::array<uint8_t, NesFdsGeneratorState::ModulationTableLength> codes{};
    NesFdsGeneratorState::BuildModulationTable(far, codes);
    int32_t sum = 0;
    for (size_t i = 1; i < codes.size(); ++i) {
        sum += 2 * NesFdsGeneratorState::FdsModulationDeltas[codes[i]];
        EXPECT_LE(sum, 63);
    }
}

TEST(WaveTableGeneratorStatesTest, TheFdsSendsItsModulationTableOnceUntilTheEnvelopeChanges)
{
    KindVoice voice(GeneratorType::NesFds);
    voice.core.Clear();
    voice.Start();
    EXPECT_EQ(voice.Ids({OstraCore::PARAM_NES_FDS_MOD_DATA}).size(), 1u);
    voice.core.Clear();
    voice.voice->CheckForUserModifications(nullptr);
    EXPECT_TRUE(voice.Ids({OstraCore::PARAM_NES_FDS_MOD_DATA}).empty());
}

} // namespace
} // namespace ostra::test
