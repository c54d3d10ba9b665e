#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/AlphaNumericComparer.h"

using ostra::AlphaNumericComparer;

TEST(AlphaNumericComparer, NaturalOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Track 2", "Track 10", -1},
        {"b", "a", 1},
        {"x7", "x7", 0},
        {"apple", "Banana", -1}, // letters compare as words, not as byte codes
        {"abc", "ABC", -1},      // case only breaks ties
        {"a", "a1", -1},         // one text runs out first: shorter first
        {"007", "7", 0},         // leading zeros do not change the value
        {"file9.txt", "file10.txt", -1},
        // Digit runs longer than any integer type still compare by value.
        {"n99999999999999999999", "n100000000000000000000", -1},
        {"n100000000000000000001", "n100000000000000000000", 1},
    };
    AlphaNumericComparer cmp;
    for (const Case& c : cases) {
        int order = cmp.Compare(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
        int reverse = cmp.Compare(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(AlphaNumericComparer, SortsNumberedNames)
{
    std::vector<std::string> names{"Song 10", "Song 2", "Song 1", "Intro"};
    std::sort(names.begin(), names.end(), AlphaNumericComparer());
    EXPECT_EQ(names, (std::vector<std::string>{"Intro", "Song 1", "Song 2", "Song 10"}));
}
