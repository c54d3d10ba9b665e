/*
 * Pins down the hash behind the identifiers and checks that the known names keep distinct,
 * non-zero values.
 */
#include <gtest/gtest.h>

#include <set>

#include "system/Ids.h"

namespace oc {
namespace {

TEST(Identifiers, AreFnv1MultiplyThenXor)
{
    EXPECT_EQ(Fnv1("abc"), 0x439C2F4Bu);
    EXPECT_EQ(Fnv1(""), 0u);
    // FNV-1a would give 0x1A47E90B for "abc".
    EXPECT_NE(Fnv1("abc"), 0x1A47E90Bu);
}

// Distinct names are counted apart from distinct hashes, so a name listed twice can be told from
// two names that collide. Adding a name means raising all three totals.
TEST(Identifiers, AllNamesHashWithoutCollision)
{
    std::set<uint32_t> values;
    std::set<std::string_view> names;
    for (std::string_view name : kIdentifierNames) {
        values.insert(Fnv1(name));
        names.insert(name);
    }
    EXPECT_EQ(std::size(kIdentifierNames), 292u);
    EXPECT_EQ(names.size(), 292u);
    EXPECT_EQ(values.size(), 292u);
    EXPECT_EQ(values.count(0u), 0u);
}

TEST(Identifiers, ConstantsAreTheHashOfTheirNames)
{
    EXPECT_NE(id::TYPE_INVALID, 0u);
    EXPECT_EQ(id::TYPE_INVALID, Fnv1("TYPE_INVALID"));
    EXPECT_EQ(id::PARAM_VOICE_TRIGGER, Fnv1("PARAM_VOICE_TRIGGER"));
    EXPECT_EQ(id::PARAM_MIX_METER_RMS, Fnv1("PARAM_MIX_METER_RMS"));
}

} // namespace
} // namespace oc
