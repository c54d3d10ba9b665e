/*
 * Exercises the table that finds parameters by id, the descriptions stored in it and the start-up
 * step that builds the program's tables. A set registers its id on construction, takes parameters
 * through Add and is then built, after which ids are looked up through a probing hash index. The
 * description tests use a small provider to show what a parameter answers without delegates and
 * how getter, setter and change event work together. The start-up tests run provider lists that
 * construct sets and check how an id conflict is reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "model/base/HashName.h"
#include "model/parameters/IParameterProvider.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterProviders.h"
#include "model/parameters/ParameterSet.h"
#include "platform/formatters/StringFormatters.h"

namespace ostra {
namespace {

// Set ids private to these tests, so they never meet a real table.
int32_t TestSetId(int n)
{
    return HashName("ParameterSetTest" + std::to_string(n));
}

// Build comes after the last Add; the tests look ids up only once it has run.
void AddFloats(ParameterSet& set, const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        set.Add(std::make_unique<ParameterInfo>(id, "P" + std::to_string(id), 0.0f));
    set.Build();
}

struct CapacityCase {
    int count;
    int capacity;
};

// GoogleTest finds this overload by argument type and uses it to describe the case in its output.
void PrintTo(const CapacityCase& c, std::ostream* os)
{
    *os << c.count << " parameters";
}

class ParameterSetCapacityTest : public testing::TestWithParam<CapacityCase> {};

TEST_P(ParameterSetCapacityTest, IndexKeepsAtMostThreeQuartersLoad)
{
    // The cases share set id 1, which works only because a destroyed set gives its id up: a second
    // live set with that id would throw.
    ParameterSet set(TestSetId(1));
    std::vector<int32_t> ids;
    for (int i = 1; i <= GetParam().count; ++i)
        ids.push_back(HashName("Param" + std::to_string(i)));
    AddFloats(set, ids);
    EXPECT_EQ(set.IndexCapacity(), GetParam().capacity);
    for (int32_t id : ids)
        ASSERT_NE(set.Find(id), nullptr);
}

// The capacity is a power of two, at least 4, with count / capacity at most 0.75. Six in 8 is
// exactly 0.75 and fits; seven would be 0.875, so it doubles to 16. In the same way 96 fits 128
// and 97 needs 256.
INSTANTIATE_TEST_SUITE_P(Cases, ParameterSetCapacityTest,
                         testing::Values(CapacityCase{0, 4}, CapacityCase{1, 4}, CapacityCase{3, 4},
                                         CapacityCase{6, 8}, CapacityCase{7, 16}, CapacityCase{96, 128},
                                         CapacityCase{97, 256}, CapacityCase{128, 256}));

TEST(ParameterSetTest, AddStampsSetIdAndOrdinal)
{
    ParameterSet set(TestSetId(2));
    AddFloats(set, {11, 22, 33});
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set[2].Id(), 33);
    EXPECT_EQ(set[2].Index(), 2);
    EXPECT_EQ(set[2].SetId(), TestSetId(2));
    // The mask is one bit at the ordinal index: index 1 gives 1 << 1 = 2.
    EXPECT_EQ(set[1].Bitmask(), 2u);
    EXPECT_EQ(set.GetOrdinalIndex(22), 1);
    EXPECT_TRUE(set.Contains(&set[0]));
    // Unlike Find, which returns null, the ordinal lookup throws for an id that is not in the set.
    EXPECT_THROW(set.GetOrdinalIndex(44), std::out_of_range);
}

TEST(ParameterSetTest, CollidingIdsWrapAroundAndAbsentIdsAreNotFound)
{
    // Capacity 4: ids 3, 7 and 11 all start in slot 3; the later ones wrap
    // to slots 0 and 1.
    ParameterSet set(TestSetId(3));
    AddFloats(set, {3, 7, 11});
    ASSERT_EQ(set.IndexCapacity(), 4);
    EXPECT_EQ(set.Find(3)->Id(), 3);
    EXPECT_EQ(set.Find(7)->Id(), 7);
    EXPECT_EQ(set.Find(11)->Id(), 11);
    EXPECT_EQ(set.Find(15), nullptr); // probes 3, 0, 1, stops at free slot 2
    // Slot 2 is free, so this search ends at its first probe.
    EXPECT_EQ(set.Find(2), nullptr);
    // Id 0 starts in slot 0, passes 7 and 11 and ends at free slot 2. An empty slot must not pass
    // for a parameter with id 0.
    EXPECT_EQ(set.Find(0), nullptr);
    EXPECT_EQ(set.Find(15, true), nullptr);
}

TEST(ParameterSetTest, RegistryFindsSetsAndRejectsDuplicates)
{
    ParameterSet set(TestSetId(4));
    EXPECT_EQ(&ParameterSet::FindParameterSet(TestSetId(4)), &set);
    // The first set is still alive, so the constructor itself has to refuse the id.
    EXPECT_THROW(ParameterSet duplicate(TestSetId(4)), std::runtime_error);
    EXPECT_THROW(ParameterSet::FindParameterSet(TestSetId(5)), std::out_of_range);
}

TEST(ParameterSetTest, HoldsAtMostMaxParameters)
{
    ParameterSet set(TestSetId(6));
    for (int i = 1; i <= ParameterSet::MaxParameters; ++i)
        set.Add(std::make_unique<ParameterInfo>(i, "P", 0.0f));
    // The rejected parameter must leave the set usable, as the build and lookup below show.
    EXPECT_THROW(set.Add(std::make_unique<ParameterInfo>(1000, "P", 0.0f)), std::length_error);
    set.Build();
    // Ids start at 1 and ordinals at 0, so the last id sits one index lower.
    EXPECT_EQ(set.Find(ParameterSet::MaxParameters)->Index(), ParameterSet::MaxParameters - 1);
}

// Minimal provider for the delegate tests. Parameters() dereferences set, which these tests leave
// null, so nothing they call may ask for it.
struct Knob : IParameterProvider {
    float value = 0.25f;
    ParameterSet* set = nullptr;
    ParameterSet& Parameters() const override { return *set; }
};

TEST(ParameterInfoTest, ConstructorsPickTypeDefaultAndFormatter)
{
    const ParameterInfo integer(1, "I", int32_t(4));
    EXPECT_EQ(integer.Type(), ParameterType::Integer);
    EXPECT_EQ(integer.DefaultValue(), ParameterValue(int32_t(4)));
    EXPECT_EQ(integer.Formatter(), &StringFormatters::FloatFormatter0);
    const ParameterInfo real(2, "F", 0.5f);
    EXPECT_EQ(real.Formatter(), &StringFormatters::FloatFormatter3);
    // A literal converts to bool more readily than to std::string, so without a constructor for
    // character pointers this would become a Boolean.
    const ParameterInfo text(3, "S", "abc");
    EXPECT_EQ(text.Type(), ParameterType::String);
    EXPECT_EQ(text.DefaultValue().String(), "abc");
    const ParameterInfo flag(4, "B", true);
    EXPECT_EQ(flag.Type(), ParameterType::Boolean);
    const ParameterInfo color(5, "C", Color(1, 2, 3));
    EXPECT_EQ(color.Type(), ParameterType::Color);
    EXPECT_EQ(color.Formatter(), nullptr);
}

TEST(ParameterInfoTest, FallbacksWithoutDelegates)
{
    ParameterInfo info(1, "Gain", 0.0f);
    Knob knob;
    // Equality includes the type, so this pins the result without a getter to Integer 0 even
    // though the parameter is a Float.
    EXPECT_EQ(info.GetValue(&knob), ParameterValue(int32_t(0)));
    EXPECT_EQ(info.GetMinValue(&knob), 0.0f);
    EXPECT_EQ(info.GetMaxValue(&knob), 1.0f);
    EXPECT_EQ(info.GetGridRange(&knob), 1.0f);
    EXPECT_TRUE(info.IsEditable(&knob));
    EXPECT_FALSE(info.IsList());
    EXPECT_EQ(info.TabNameWithFallback(), "MISSING");
    EXPECT_EQ(info.QuantizeValue(&knob, 0.3f), ParameterValue(0.3f));

    info.SetMinValue([](IParameterProvider*) { return -2.0f; });
    EXPECT_EQ(info.GetGridMinValue(&knob), -2.0f); // falls back to the minimum
    info.SetMinGridValue([](IParameterProvider*) { return -4.0f; });
    EXPECT_EQ(info.GetGridMinValue(&knob), -4.0f);
    // The range is maximum minus minimum, 1 - (-2) = 3; the grid minimum of -4 plays no part.
    EXPECT_EQ(info.GetValueRange(&knob), 3.0f);
}

TEST(ParameterInfoTest, ToStringAndFormat)
{
    ParameterInfo operatorLevel(1, "Level", 1.0f);
    EXPECT_EQ(operatorLevel.ToString(), "Level");
    operatorLevel.SetArrayIndex(2);
    EXPECT_EQ(operatorLevel.ToString(), "Level[2]");

    const ParameterInfo flag(2, "On", true);
    EXPECT_EQ(flag.Format(true, StringFormatMode::Display), "");
    const ParameterInfo color(3, "Tint", Color());
    EXPECT_EQ(color.Format(Color(1, 2, 3), StringFormatMode::Display), "");
    const ParameterInfo text(4, "Name", "x");
    EXPECT_EQ(text.Format(ParameterValue("hello"), StringFormatMode::Display), "hello");
    const ParameterInfo count(5, "Count", int32_t(0));
    // Integers go through the float formatter without decimals, in the mode the caller asked for.
    EXPECT_EQ(count.Format(int32_t(12), StringFormatMode::Edit),
              StringFormatters::FloatFormatter0.Format(12.0f, StringFormatMode::Edit));
}

TEST(ParameterInfoTest, SetValueRunsTheSetterThenRaisesValueChangedOnce)
{
    ParameterInfo info(1, "Gain", 0.0f);
    Knob knob;
    std::vector<float> seenInHandler;
    info.ValueChanged.Subscribe([&](IParameterProvider* provider, const ParameterInfo& description,
                                   const ParameterValue& value) {
        EXPECT_EQ(&description, &info);
        EXPECT_EQ(value.Float(), 0.75f);
        // Reads the provider at the moment of the event: 0.75 instead of the initial 0.25 shows
        // that the setter had already run.
        seenInHandler.push_back(static_cast<Knob*>(provider)->value);
    });

    info.SetValue(&knob, 0.75f); // no setter: ignored, no event
    EXPECT_TRUE(seenInHandler.empty());

    info.SetSetter([](IParameterProvider* p, ParameterValue v) { static_cast<Knob*>(p)->value = v.Float(); });
    info.SetGetter([](IParameterProvider* p) { return ParameterValue(static_cast<Knob*>(p)->value); });
    info.SetValue(&knob, 0.75f);
    ASSERT_EQ(seenInHandler.size(), 1u);
    EXPECT_EQ(seenInHandler[0], 0.75f);
    EXPECT_EQ(info.GetValue(&knob).Float(), 0.75f);
    EXPECT_TRUE(info.HasGetter());
}

TEST(ParameterInfoInitializeTest, DuplicateSetIdStopsStartUpWithTheProviderName)
{
    // The providers share this vector by copied pointer. It keeps the first set alive, and so its
    // id taken, when the second provider runs.
    auto sets = std::make_shared<std::vector<std::unique_ptr<ParameterSet>>>();
    const ParameterProviderEntry providers[] = {
        {"First", [sets] { sets->push_back(std::make_unique<ParameterSet>(TestSetId(7))); }},
        {"Second", [sets] { sets->push_back(std::make_unique<ParameterSet>(TestSetId(7))); }},
    };
    // Caught by hand because the message is checked as well as the exception type.
    try {
        ParameterInfo::Initialize(providers);
        FAIL() << "a duplicate set id must throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Second"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("duplicate parameter set id"), std::string::npos) << error.what();
    }
    // The second set threw while being constructed, so it never reached the vector.
    EXPECT_EQ(sets->size(), 1u);
}

TEST(ParameterInfoInitializeTest, ProgramTablesBuildAndCanBeBuiltAgain)
{
    EXPECT_NO_THROW(ParameterInfo::Initialize());
    // Repeated ids throw, so the sets of the first run must not count as duplicates in the second.
    EXPECT_NO_THROW(ParameterInfo::Initialize());
}

} // namespace
} // namespace ostra
