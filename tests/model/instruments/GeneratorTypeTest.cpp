/*
 * Pins the tables of generator and effect kinds to hand-written rows: order, icon, category and
 * native type, plus what happens when a kind is created. A kind's name is hashed and looked up in
 * the tables, then tried through user creation and through loading from a file. The two routes
 * fail differently: user creation throws a runtime or out-of-range error, while loading reports
 * CorruptedDataError.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "ostracore/binding/OstraCore.h"
#include "model/base/CorruptedDataError.h"
#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/GeneratorType.h"
#include "model/instruments/Instrument.h"
#include "model/project/Project.h"

namespace ostra {
namespace {

// Expected table entry for one generator kind. The array index is part of the expectation, so
// inserting or moving a row changes the index of the rows after it.
struct GeneratorRow {
    const char* name;
    // The small icon's name; the large one is this text with "_Large" appended.
    const char* icon;
    // Nes kinds use 1, GameBoy kinds 2, YM kinds 3 and the rest 0. The YM rows come before the Nes
    // rows, so menu order does not follow the category number.
    int32_t category;
    // Not unique: FM2Op, FM3Op and FM4Op share TYPE_FM, so a native type alone cannot be turned
    // back into a kind.
    uint32_t nativeType;
    // Whether the kind can be created. It selects which half of the creation test the row goes
    // through, so it must change when a kind becomes available.
    bool built;
};

// The kind table in menu order, as the menus and files rely on it.
const GeneratorRow GeneratorRows[] = {
    {"Saw", "GeneratorSaw", 0, OstraCore::TYPE_SAW, true},
    {"Square", "GeneratorSquare", 0, OstraCore::TYPE_SQUARE, true},
    {"Triangle", "GeneratorTriangle", 0, OstraCore::TYPE_TRIANGLE, true},
    {"Sine", "GeneratorSine", 0, OstraCore::TYPE_SINE, true},
    {"FM2Op", "GeneratorFM2Op", 0, OstraCore::TYPE_FM, false},
    {"FM3Op", "GeneratorFM3Op", 0, OstraCore::TYPE_FM, false},
    {"FM4Op", "GeneratorFM4Op", 0, OstraCore::TYPE_FM, false},
    {"WaveTable", "GeneratorWaveTable", 0, OstraCore::TYPE_WAVETABLE, false},
    {"Pcm", "GeneratorSample", 0, OstraCore::TYPE_PCM, false},
    {"Expression", "GeneratorExpression", 0, OstraCore::TYPE_EXPRESSION, false},
    {"SoundFont", "GeneratorSoundFont", 0, OstraCore::TYPE_SOUNDFONT, false},
    {"YM2413FM", "GeneratorFM2Op", 3, OstraCore::TYPE_YMFM_YM2413, false},
    {"YM2612FM", "GeneratorFM4Op", 3, OstraCore::TYPE_YMFM_YM2612, false},
    {"YM3812FM", "GeneratorFM2Op", 3, OstraCore::TYPE_YMFM_YM3812, false},
    {"YMF262FM", "GeneratorFM2Op", 3, OstraCore::TYPE_YMFM_YMF262, false},
    {"YM2149", "GeneratorSquare", 3, OstraCore::TYPE_YM2149, false},
    {"YM2610Sample", "GeneratorSample", 3, OstraCore::TYPE_YM2610_SAMPLE, false},
    {"NesSquare", "GeneratorSquare", 1, OstraCore::TYPE_NES_SQUARE, false},
    {"NesTriangle", "GeneratorTriangle", 1, OstraCore::TYPE_NES_TRIANGLE, false},
    {"NesNoise", "GeneratorNoise", 1, OstraCore::TYPE_NES_NOISE, false},
    {"NesDpcm", "GeneratorSample", 1, OstraCore::TYPE_NES_DPCM, false},
    {"NesPcm", "GeneratorSample", 1, OstraCore::TYPE_NES_PCM, false},
    {"NesFds", "GeneratorWaveTable", 1, OstraCore::TYPE_NES_FDS, false},
    {"NesVrc6Square", "GeneratorSquare", 1, OstraCore::TYPE_NES_VRC6_SQUARE, false},
    {"NesVrc6Saw", "GeneratorSaw", 1, OstraCore::TYPE_NES_VRC6_SAW, false},
    {"NesVrc7", "GeneratorFM2Op", 1, OstraCore::TYPE_NES_VRC7, false},
    {"NesSunsoft5B", "GeneratorSquare", 1, OstraCore::TYPE_NES_S5B, false},
    {"NesNamco163", "GeneratorWaveTable", 1, OstraCore::TYPE_NES_N163, false},
    {"GameBoySquare", "GeneratorSquare", 2, OstraCore::TYPE_GB_SQUARE, false},
    {"GameBoyNoise", "GeneratorNoise", 2, OstraCore::TYPE_GB_NOISE, false},
    {"GameBoyWave", "GeneratorWaveTable", 2, OstraCore::TYPE_GB_WAVE, false},
};

TEST(GeneratorTypeTest, RowsAreInMenuOrderWithTheirIconCategoryAndNativeType)
{
    // Must be fatal, because the loop indexes the rows up to Count and would read past the array
    // if a kind were added without a row.
    ASSERT_EQ(std::size(GeneratorRows), size_t(GeneratorType::Count));
    for (int32_t i = 0; i < GeneratorType::Count; ++i) {
        const GeneratorRow& row = GeneratorRows[i];
        SCOPED_TRACE(row.name);
        const HashName hash(row.name);
        EXPECT_EQ(GeneratorType::Names[i], hash);
        // The reverse lookup is checked as well, so two names that hashed to the same value would
        // show up as a wrong index.
        EXPECT_EQ(GeneratorType::GetIndexForName(hash), i);
        EXPECT_EQ(GeneratorType::GetIconForName(hash, false), row.icon);
        EXPECT_EQ(GeneratorType::GetIconForName(hash, true), std::string(row.icon) + "_Large");
        EXPECT_EQ(GeneratorType::Categories[i], row.category);
        EXPECT_EQ(GeneratorType::NativeTypes[i], row.nativeType);
    }
    EXPECT_STREQ(GeneratorType::CategoryIcons[GeneratorType::CategoryNes], "Famicom");
    EXPECT_STREQ(GeneratorType::CategoryIcons[GeneratorType::CategoryYM], "YM");
}

TEST(GeneratorTypeTest, EveryRowCreatesThroughBothConstructorsOrFailsClearly)
{
    Project project;
    Instrument* instrument = project.CreateInstrument("Lead");
    for (const GeneratorRow& row : GeneratorRows) {
        SCOPED_TRACE(row.name);
        const HashName hash(row.name);
        if (row.built) {
            Generator* created = instrument->CreateGenerator(hash);
            EXPECT_EQ(created->TypeName(), hash);
            EXPECT_EQ(uint32_t(created->NativeType()), row.nativeType);
            EXPECT_EQ(created->Instrument(), instrument);
            EXPECT_EQ(created->IconName(), row.icon);
            // The user's generator gets its ADSR envelope; a loaded one waits
            // for its stored envelopes.
            EXPECT_EQ(created->Envelopes().size(), 1u);
            // Loading starts from a bare object: no instrument is attached and no default envelope
            // is added, otherwise the stored envelope would join an unwanted one.
            auto loaded = GeneratorType::CreateForLoading(hash);
            EXPECT_EQ(loaded->TypeName(), hash);
            EXPECT_TRUE(loaded->Envelopes().empty());
            EXPECT_EQ(loaded->Instrument(), nullptr);
            continue;
        }
        // Taken before the failing call to show that a refused creation leaves neither a
        // half-added generator nor a used-up id.
        const size_t before = instrument->Generators().size();
        const int32_t nextId = project.NextUniqueId();
        try {
            instrument->CreateGenerator(hash);
            ADD_FAILURE() << "created a kind that is not available";
        } catch (const std::runtime_error& error) {
            // The message has to name the kind. std::out_of_range is not a runtime_error, so a
            // kind absent from the table would escape this catch and fail the test instead of
            // passing as merely unavailable.
            EXPECT_NE(std::string(error.what()).find(row.name), std::string::npos) << error.what();
        }
        EXPECT_EQ(instrument->Generators().size(), before);
        EXPECT_EQ(project.NextUniqueId(), nextId);
        EXPECT_THROW(GeneratorType::CreateForLoading(hash), CorruptedDataError);
    }
}

TEST(GeneratorTypeTest, UnknownHashesFailLookupsButNotTheIndexSearch)
{
    const HashName unknown("Theremin");
    // The index search is the one lookup here that signals an unknown name by value. Callers must
    // test for -1 before using the result as an index.
    EXPECT_EQ(GeneratorType::GetIndexForName(unknown), -1);
    EXPECT_THROW(GeneratorType::GetTypeForName(unknown), std::out_of_range);
    EXPECT_THROW(GeneratorType::GetIconForName(unknown, false), std::out_of_range);
    EXPECT_THROW(GeneratorType::GetLocalizedNameForName(unknown, true), std::out_of_range);
    EXPECT_THROW(GeneratorType::CreateForLoading(unknown), CorruptedDataError);
    Project project;
    EXPECT_THROW(project.CreateInstrument("Lead")->CreateGenerator(unknown), std::out_of_range);
}

TEST(EffectTypeTest, RowsAreInMenuOrderAndNoneCanBeCreatedYet)
{
    // Effect rows need no built flag, because creation is expected to fail for each of them.
    struct Row {
        const char* name;
        const char* icon;
        uint32_t nativeType;
    };
    const Row rows[] = {
        {"Volume", "EffectVolume", OstraCore::TYPE_VOLUME},
        {"Pan", "EffectPan", OstraCore::TYPE_PAN},
        {"Filter", "EffectFilter", OstraCore::TYPE_FILTER},
        {"Equalizer", "EffectEQ", OstraCore::TYPE_EQUALIZER},
        {"Freeverb", "EffectReverb", OstraCore::TYPE_FREEVERB},
        {"Chorus", "EffectChorus", OstraCore::TYPE_CHORUS},
        {"Delay", "EffectDelay", OstraCore::TYPE_DELAY},
        {"BitCrusher", "EffectBitCrusher", OstraCore::TYPE_BITCRUSHER},
    };
    ASSERT_EQ(std::size(rows), size_t(EffectType::Count));
    for (int32_t i = 0; i < EffectType::Count; ++i) {
        SCOPED_TRACE(rows[i].name);
        const HashName hash(rows[i].name);
        EXPECT_EQ(EffectType::GetIndexForName(hash), i);
        EXPECT_EQ(EffectType::GetIconForName(hash), rows[i].icon);
        EXPECT_EQ(EffectType::Categories[i], EffectType::CategoryGeneric);
        EXPECT_EQ(EffectType::NativeTypes[i], rows[i].nativeType);
        try {
            // The null argument is never needed for a result, since the call has to throw for a
            // listed kind. The error must be a runtime_error naming that kind.
            EffectType::Create(hash, nullptr, 5);
            ADD_FAILURE() << "created an effect kind that is not available";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(rows[i].name), std::string::npos) << error.what();
        }
        EXPECT_THROW(EffectType::CreateForLoading(hash), CorruptedDataError);
    }
    EXPECT_STREQ(EffectType::CategoryIcons[0], "EffectChain");
}

TEST(EffectTypeTest, TheHashedButUnofferedReverbIsNoKind)
{
    EXPECT_EQ(EffectType::DattorroVerb, HashName("DattorroVerb"));
    EXPECT_EQ(EffectType::GetIndexForName(EffectType::DattorroVerb), -1);
    // The constant exists but has no table row, so it is treated like an unknown name and gives
    // out_of_range, not the runtime_error of a listed kind that is unavailable.
    EXPECT_THROW(EffectType::Create(EffectType::DattorroVerb, nullptr, 1), std::out_of_range);
    EXPECT_THROW(EffectType::CreateForLoading(EffectType::DattorroVerb), CorruptedDataError);
}

} // namespace
} // namespace ostra
