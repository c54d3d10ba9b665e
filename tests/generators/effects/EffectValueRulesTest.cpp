/*
 * Runs tables of parameter names and values through the effect kinds and compares what comes back.
 * Values go in and out through the ParameterInfo that Param finds by name, so the checks cover the
 * path from parameter to effect field, including rounding, clamping and the list positions used
 * for filter types. The fixture's project and channel serve the tests that create effects in
 * place; most other tests use effects that stand alone, without a channel. Each table row carries
 * its own expectation, so a rule is changed by changing its row.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "EffectTestKinds.h"
#include "ostracore/binding/OstraCore.h"
#include "generators/effects/DattorroVerbEffect.h"
#include "generators/effects/DelayEffect.h"
#include "generators/effects/FilterEffect.h"
#include "model/song/Channel.h"
#include "model/song/ChannelType.h"
#include "model/base/CorruptedDataError.h"
#include "model/project/Project.h"
#include "model/song/Song.h"
#include "support/GeneratorKindsEnvironment.h"

namespace ostra {
namespace {

using testing::EffectKinds;
using testing::EmptyEffect;
using testing::Param;

// NaN compares unequal even to itself, so the tables use it only as an input and expect an
// ordinary number back.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The C++ type of the literal picks the type of the ParameterValue: list positions are written
// int32_t(1), switches as bool and the rest as float.
struct Value {
    const char* param;
    ParameterValue value;
};

struct KindFacts {
    HashName kind;
    uint32_t nativeType;
    // What a new effect holds, read through its parameters; some differ from
    // the parameters' defaults on purpose.
    std::vector<Value> initial;
};

// Row order matters: the first test creates one effect per row in this order and later takes the
// effect at index 2 to be the filter. A row inserted before Filter shifts that index.
std::vector<KindFacts> Facts()
{
    return {
        {EffectType::Volume, OstraCore::TYPE_VOLUME, {{"Volume", 1.0f}}},
        {EffectType::Pan, OstraCore::TYPE_PAN, {{"Pan", 0.0f}, {"PanMode", int32_t(0)}}},
        {EffectType::Filter,
         OstraCore::TYPE_FILTER,
         {{"FilterMode", int32_t(1)}, {"FilterFreq", 2000.0f}, {"FilterQ", 1.0f}, {"Mix", 1.0f}}},
        {EffectType::Equalizer,
         OstraCore::TYPE_EQUALIZER,
         {{"Bass", 1.0f},
          {"Mid", 1.0f},
          {"Treble", 1.0f},
          {"Mix", 1.0f},
          {"BassFreq", 100.0f},
          {"MidFreq", 1000.0f},
          {"TrebleFreq", 10000.0f},
          {"BassQ", 1.0f},
          {"MidQ", 1.0f},
          {"TrebleQ", 1.0f}}},
        {EffectType::Freeverb,
         OstraCore::TYPE_FREEVERB,
         {{"Mix", 0.33333334f}, {"RoomSize", 0.5f}, {"Damp", 0.5f}, {"Width", 1.0f}}},
        {EffectType::Chorus,
         OstraCore::TYPE_CHORUS,
         {{"Mix", 0.5f}, {"Rate", 0.25f}, {"Depth", 0.25f}, {"Feedback", 0.0f}}},
        {EffectType::Delay,
         OstraCore::TYPE_DELAY,
         {{"Mode", int32_t(0)},
          {"Mix", 0.33333334f},
          {"Delay", 0.15f},
          {"Feedback", 0.5f},
          {"Filter", false},
          {"FilterFreq", 2000.0f},
          {"FilterQ", 1.0f}}},
        {EffectType::BitCrusher,
         OstraCore::TYPE_BITCRUSHER,
         {{"SampleRate", int32_t(8000)}, {"BitDepth", int32_t(8)}, {"Mix", 1.0f}}},
    };
}

class EffectValueRules : public ::testing::Test {
protected:
    // Must stay declared before channel, because members are initialised in declaration order and
    // channel's initialiser already calls into the project.
    Project project{true};
    Channel* channel = project.Songs()[0]->CreateChannel(ChannelType::EffectChain, "Bus");
};

TEST_F(EffectValueRules, BothConstructorsStartFromTheInitialValues)
{
    for (const KindFacts& facts : Facts()) {
        SCOPED_TRACE(EffectType::GetIndexForName(facts.kind));
        // Taken anew on each pass, before the effect exists, so the later comparison shows that
        // this creation itself moved the version on.
        const int64_t before = project.GetCurrentPlayerVersion();
        // Effects pile up in the one channel during the loop. The newest must therefore report the
        // last index: 0 for Volume, 1 for Pan, 2 for Filter.
        Effect& created = *channel->CreateEffect(facts.kind);
        auto empty = EmptyEffect(facts.kind);

        EXPECT_EQ(created.TypeName(), facts.kind);
        EXPECT_EQ(uint32_t(created.NativeType()), facts.nativeType);
        // Compares addresses, not contents: effects of one kind share a single parameter set,
        // whichever constructor made them.
        EXPECT_EQ(&created.Parameters(), &empty->Parameters());
        EXPECT_EQ(created.Parameters().Id(), facts.kind.hash);
        EXPECT_EQ(created.Channel(), channel);
        EXPECT_EQ(created.Project(), &project);
        EXPECT_EQ(created.IndexInChannel(), int32_t(channel->Effects().size()) - 1);
        EXPECT_GT(created.ParametersPlayerVersion(), before);
        EXPECT_TRUE(created.Envelopes().empty()) << "effects get no default envelopes";

        // An effect built for loading belongs to nothing yet, so its owners are null and its index
        // is -1 rather than 0, which would be a real position.
        EXPECT_EQ(empty->Channel(), nullptr);
        EXPECT_EQ(empty->Project(), nullptr);
        EXPECT_EQ(empty->IndexInChannel(), -1);
        EXPECT_TRUE(empty->Envelopes().empty());

        for (const Value& initial : facts.initial) {
            EXPECT_EQ(Param(created, initial.param).GetValue(&created), initial.value) << initial.param;
            EXPECT_EQ(Param(*empty, initial.param).GetValue(empty.get()), initial.value) << initial.param;
        }
    }
    // The cast holds because Filter is the third row of Facts. The loop above read the mode as
    // list position 1; this looks at the stored name behind it.
    const auto& filter = static_cast<const FilterEffect&>(*channel->Effects()[2]);
    EXPECT_EQ(filter.FilterMode(), FilterType::Lowpass);
}

struct SetCase {
    HashName kind;
    const char* param;
    ParameterValue input;
    ParameterValue stored;
};

// Setting through the parameter stores without clamping, except in the
// chorus; integers take a float rounded half away from zero.
TEST_F(EffectValueRules, SettersStoreOrClampAsTheKindSays)
{
    // The chorus rows show both ends of its limits: rate 0 becomes 0.1 and 5 becomes 2, while
    // feedback stops at 0.5. Infinities go to the nearer limit and NaN to the lower one. In the
    // integer rows 2.5 gives 3 and -2.5 gives -3, where rounding half to even would give 2 and -2.
    // NaN turns into 0, and 1e10, too large for 32 bits, becomes the largest int32_t.
    const SetCase cases[] = {
        {EffectType::Volume, "Volume", 3.0f, 3.0f},
        {EffectType::Pan, "Pan", -1.5f, -1.5f},
        {EffectType::Pan, "PanMode", int32_t(1), int32_t(1)},
        {EffectType::Pan, "PanMode", 1.5f, int32_t(2)},
        {EffectType::Filter, "FilterFreq", 20000.0f, 20000.0f},
        {EffectType::Filter, "FilterQ", 0.1f, 0.1f},
        {EffectType::Filter, "Mix", 2.0f, 2.0f},
        {EffectType::Equalizer, "Bass", 5.0f, 5.0f},
        {EffectType::Equalizer, "MidFreq", 100.0f, 100.0f},
        {EffectType::Equalizer, "TrebleQ", 9.0f, 9.0f},
        {EffectType::Freeverb, "RoomSize", 1.5f, 1.5f},
        {EffectType::Freeverb, "Width", -0.5f, -0.5f},
        {EffectType::Chorus, "Feedback", 0.8f, 0.5f},
        {EffectType::Chorus, "Feedback", 0.3f, 0.3f},
        {EffectType::Chorus, "Rate", 0.0f, 0.1f},
        {EffectType::Chorus, "Rate", 5.0f, 2.0f},
        {EffectType::Chorus, "Depth", -1.0f, 0.0f},
        {EffectType::Chorus, "Mix", 2.0f, 1.0f},
        {EffectType::Chorus, "Mix", NaN, 0.0f},
        {EffectType::Chorus, "Rate", -Inf, 0.1f},
        {EffectType::Chorus, "Feedback", Inf, 0.5f},
        {EffectType::Delay, "Mode", int32_t(5), int32_t(5)},
        {EffectType::Delay, "Filter", true, true},
        {EffectType::Delay, "Delay", 2.0f, 2.0f},
        {EffectType::Delay, "Feedback", 1.5f, 1.5f},
        {EffectType::BitCrusher, "SampleRate", int32_t(20000), int32_t(20000)},
        {EffectType::BitCrusher, "SampleRate", 2.5f, int32_t(3)},
        {EffectType::BitCrusher, "BitDepth", -2.5f, int32_t(-3)},
        {EffectType::BitCrusher, "BitDepth", NaN, int32_t(0)},
        {EffectType::BitCrusher, "SampleRate", 1e10f, std::numeric_limits<int32_t>::max()},
        {EffectType::BitCrusher, "Mix", 0.25f, 0.25f},
    };
    for (const SetCase& c : cases) {
        // A fresh effect for each case, so no case can pass on a value left behind by an earlier
        // one.
        auto effect = EmptyEffect(c.kind);
        ParameterInfo& info = Param(*effect, c.param);
        info.SetValue(effect.get(), c.input);
        EXPECT_EQ(info.GetValue(effect.get()), c.stored)
            << c.param << " set to " << c.input.ToString() << " reads " << info.GetValue(effect.get()).ToString();
    }
}

// The list works with positions; the model keeps the filter's name hash.
TEST_F(EffectValueRules, FilterModeListMapsPositionsToNames)
{
    FilterEffect filter;
    ParameterInfo& mode = Param(filter, "FilterMode");
    for (int32_t index = 0; index < FilterType::Count; ++index) {
        mode.SetValue(&filter, index);
        EXPECT_EQ(filter.FilterMode(), FilterType::Names[index]);
        EXPECT_EQ(mode.GetValue(&filter), ParameterValue(index));
        // Frequency and Q mean nothing without a filter.
        EXPECT_EQ(Param(filter, "FilterFreq").IsEditable(&filter), index != 0) << index;
        // Position 0 is the "Nop" filter, the one entry of the list that turns frequency and Q
        // off. Mix stays editable throughout.
        EXPECT_EQ(Param(filter, "FilterQ").IsEditable(&filter), index != 0) << index;
        EXPECT_TRUE(Param(filter, "Mix").IsEditable(&filter));
    }
    // A float position is rounded before the lookup: 3.2 becomes 3, which is Bandpass.
    mode.SetValue(&filter, 3.2f);
    EXPECT_EQ(filter.FilterMode(), FilterType::Bandpass);
    EXPECT_EQ(mode.GetValue(&filter), ParameterValue(int32_t(3)));

    // A position outside the list names no filter and changes nothing.
    for (int32_t outside : {-1, FilterType::Count, std::numeric_limits<int32_t>::max()}) {
        // The filter is still Bandpass from the step above, so a write that fell back to position
        // 0 or to the nearest valid entry would show here.
        mode.SetValue(&filter, outside);
        EXPECT_EQ(filter.FilterMode(), FilterType::Bandpass) << outside;
    }
    // A hash that names no filter is kept and reads as no item.
    filter.SetFilterMode(HashName("Comb"));
    EXPECT_EQ(mode.GetValue(&filter), ParameterValue(int32_t(-1)));
    // An unknown hash reads as -1, not 0, so it does not count as the "Nop" entry and the
    // frequency stays editable.
    EXPECT_TRUE(Param(filter, "FilterFreq").IsEditable(&filter));

    // The names are spelled out so that a renamed or reordered entry fails here. The hash is what
    // the model keeps, so a changed name would change the stored value. The array needs an entry
    // for every index below Count.
    const char* names[] = {"Nop", "Lowpass", "Highpass", "Bandpass", "Notch"};
    for (int32_t i = 0; i < FilterType::Count; ++i)
        EXPECT_EQ(FilterType::Names[i].hash, HashName(names[i]).hash) << names[i];
    EXPECT_EQ(FilterType::GetIndexForName(HashName("Notch")), 4);
    EXPECT_EQ(FilterType::GetIndexForName(0), -1);
}

TEST_F(EffectValueRules, DelayFilterValuesAreEditableOnlyWithTheFilterOn)
{
    DelayEffect delay;
    // Off comes first and last: the closing pass shows that editability follows the current switch
    // and does not stay on once it has been enabled.
    for (bool on : {false, true, false}) {
        Param(delay, "Filter").SetValue(&delay, on);
        EXPECT_EQ(delay.Filter(), on);
        EXPECT_EQ(Param(delay, "FilterFreq").IsEditable(&delay), on);
        EXPECT_EQ(Param(delay, "FilterQ").IsEditable(&delay), on);
        EXPECT_TRUE(Param(delay, "Mix").IsEditable(&delay));
    }
}

// The value is handed straight to the formatter and never stored in an effect, so storing rules
// such as the chorus limits play no part in the text.
struct TextCase {
    HashName kind;
    const char* param;
    ParameterValue value;
    const char* text;
};

TEST_F(EffectValueRules, PanelTextsOfTheValues)
{
    // Gains show decibels as 20*log10(value): 0.5 gives -6.02, shown as -6.0, and 4 gives +12.0.
    // Zero would be minus infinity and is shown as -60.0 instead. The octaves beside Q are the
    // bandwidth 2/ln(2)*asinh(1/(2Q)), which is 1.388 for Q = 1. Percentages and frequencies round
    // to whole numbers, so 0.335 reads 34%. Delay times change from milliseconds to seconds at
    // 1.0. PanMode formats as a bare number; its words come from the list items checked below.
    const TextCase cases[] = {
        {EffectType::Volume, "Volume", 1.0f, "100% (+0.0 dB)"},
        {EffectType::Volume, "Volume", 0.5f, "50% (-6.0 dB)"},
        {EffectType::Volume, "Volume", 2.0f, "200% (+6.0 dB)"},
        {EffectType::Volume, "Volume", 0.0f, "0% (-60.0 dB)"},
        {EffectType::Pan, "Pan", 0.0f, "0% (Center)"},
        {EffectType::Pan, "Pan", -0.5f, "-50% (Left)"},
        {EffectType::Pan, "Pan", 1.0f, "100% (Right)"},
        {EffectType::Pan, "PanMode", int32_t(1), "1"},
        {EffectType::Filter, "FilterFreq", 2000.4f, "2000 Hz"},
        {EffectType::Filter, "FilterQ", 1.0f, "1.000 (1.388 octaves)"},
        {EffectType::Filter, "Mix", 0.335f, "34%"},
        {EffectType::Equalizer, "Bass", 4.0f, "400% (+12.0 dB)"},
        {EffectType::Equalizer, "TrebleFreq", 12345.6f, "12346 Hz"},
        {EffectType::Freeverb, "RoomSize", 0.7f, "70%"},
        {EffectType::Chorus, "Rate", 0.25f, "0.250 Hz"},
        {EffectType::Delay, "Delay", 0.15f, "150 ms"},
        {EffectType::Delay, "Delay", 1.0f, "1.000 sec"},
        {EffectType::Delay, "Mix", 0.33333334f, "33%"},
        {EffectType::BitCrusher, "SampleRate", int32_t(8000), "8000"},
        {EffectType::BitCrusher, "BitDepth", int32_t(16), "16"},
    };
    for (const TextCase& c : cases) {
        auto effect = EmptyEffect(c.kind);
        const ParameterInfo& info = Param(*effect, c.param);
        EXPECT_EQ(info.Format(c.value, StringFormatMode::Display), c.text) << c.param << " " << c.value.ToString();
    }

    const std::vector<std::string> filters{"None", "Low-pass", "High-pass", "Band-pass", "Notch"};
    // These lists are fixed per kind, so they can be asked for with a null effect. The temporary
    // effect lives until the end of the whole statement, which covers the use of its parameter.
    EXPECT_EQ(Param(*EmptyEffect(EffectType::Filter), "FilterMode").GetListItems(nullptr), filters);
    const std::vector<std::string> delays{"Normal", "Cross", "Ping-Pong"};
    EXPECT_EQ(Param(*EmptyEffect(EffectType::Delay), "Mode").GetListItems(nullptr), delays);
    const std::vector<std::string> pans{"Balance", "Pan"};
    EXPECT_EQ(Param(*EmptyEffect(EffectType::Pan), "PanMode").GetListItems(nullptr), pans);
}

// The dormant reverb has its own table but no row in the kind table, so
// nothing creates or loads it.
TEST_F(EffectValueRules, DormantReverbIsNeverCreatedOrLoaded)
{
    EXPECT_EQ(EffectType::GetIndexForName(EffectType::DattorroVerb), -1);
    // The two ways in report the same unknown kind differently: creating throws out_of_range, as
    // for a bad argument, while loading throws CorruptedDataError, as for bad file contents.
    EXPECT_THROW(channel->CreateEffect(EffectType::DattorroVerb), std::out_of_range);
    EXPECT_THROW(EffectType::CreateForLoading(EffectType::DattorroVerb), CorruptedDataError);
    for (HashName kind : EffectKinds)
        EXPECT_NE(kind, EffectType::DattorroVerb);

    // Calling the constructor directly goes around the kind table, which is how the parameter
    // table can be checked although CreateEffect refuses the kind.
    DattorroVerbEffect reverb(channel, 555);
    EXPECT_EQ(reverb.TypeName(), EffectType::DattorroVerb);
    EXPECT_EQ(uint32_t(reverb.NativeType()), OstraCore::TYPE_DATTORROVERB);
    EXPECT_EQ(reverb.Parameters().Id(), EffectType::DattorroVerb.hash);
    const Value initial[] = {
        {"Mix", 0.33333334f}, {"Decay", 0.4f}, {"Damping", 0.05f}, {"PreDelay", 0.1f}, {"PreFilter", 0.7f}};
    for (const Value& v : initial)
        EXPECT_EQ(Param(reverb, v.param).GetValue(&reverb), v.value) << v.param;
    // These three are read through the effect's own getters rather than by parameter name.
    EXPECT_FLOAT_EQ(reverb.InputDiffusion1(), 0.75f);
    EXPECT_FLOAT_EQ(reverb.InputDiffusion2(), 0.625f);
    EXPECT_FLOAT_EQ(reverb.DecayDiffusion(), 0.7f);
    Param(reverb, "Decay").SetValue(&reverb, 1.5f);
    EXPECT_FLOAT_EQ(reverb.Decay(), 1.5f) << "stores without clamping";
}

} // namespace
} // namespace ostra
