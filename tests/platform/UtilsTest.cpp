/*
 * Checks the small helpers for numbers, lists, dictionaries, text, resources and temporary files.
 * Most cases are worked values at the borders where a helper could go wrong: ties, zero, negative
 * or huge numbers, missing items and malformed text. The tests don't depend on one another, but
 * within a test, later checks often build on the list or map left by earlier ones, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <sys/stat.h>

#include "platform/ListExtensions.h"
#include "platform/DictionaryExtensions.h"
#include "platform/Utils.h"

using namespace ostra;

TEST(Utils, ZoomSnapping)
{
    EXPECT_FLOAT_EQ(Utils::SnapZoomToFactor(2.8f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Utils::SnapZoomToFactor(2.83f, 1.0f), 4.0f);
    // log2(1.3) is about 0.379, or 1.51 steps of 0.25. Snapping and rounding up give two steps,
    // 2^0.5 = 1.414, and rounding down gives one, 2^0.25 = 1.189.
    EXPECT_NEAR(Utils::SnapZoomToFactor(1.3f, 0.25f), 1.41421f, 1e-4);
    EXPECT_NEAR(Utils::FloorZoomToFactor(1.3f, 0.25f), 1.18921f, 1e-4);
    EXPECT_NEAR(Utils::CeilZoomToFactor(1.3f, 0.25f), 1.41421f, 1e-4);
    EXPECT_FLOAT_EQ(Utils::RoundUpToPowerOfTwo(5.0f), 8.0f);
    EXPECT_FLOAT_EQ(Utils::SnapIfAlmostPowerOfTwo(3.99f, 0.05f), 4.0f);
    EXPECT_FLOAT_EQ(Utils::SnapIfAlmostPowerOfTwo(3.8f, 0.05f), 3.8f);
}

TEST(Utils, ParseIntWithGarbage)
{
    struct Case {
        const char* text;
        int trailing;
        int leadingAndTrailing;
    };
    // The first parser skips leading spaces and keeps the sign, but gives 0 if other text comes
    // first. The second skips ahead to the first digit and so loses the minus: "-7x" gives -7 and
    // 7. Both stop after seven digits, which keeps the result well inside an int.
    const Case cases[] = {
        {"  12abc", 12, 12}, {"-7x", -7, 7}, {"12345678", 1234567, 1234567},
        {"abc", 0, 0},       {"-", 0, 0},    {"AutoSave07", 0, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::ParseIntWithTrailingGarbage(c.text), c.trailing) << c.text;
        EXPECT_EQ(Utils::ParseIntWithLeadingAndTrailingGarbage(c.text), c.leadingAndTrailing) << c.text;
    }
}

TEST(Utils, Rounding)
{
    struct Case {
        float x;
        int round, signedCeil, signedFloor;
    };
    // Ties go away from zero, and the signed versions work on the magnitude, so -2.5 has ceiling
    // -3 and floor -2. 0.49999997f catches rounding by adding 0.5, since that float sum is already
    // 1.
    const Case cases[] = {
        {2.5f, 3, 3, 2}, {-2.5f, -3, -3, -2}, {0.49999997f, 0, 1, 0}, {-0.4f, 0, -1, 0}, {1.0f, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::RoundToInt(c.x), c.round) << c.x;
        EXPECT_EQ(Utils::SignedCeil(c.x), c.signedCeil) << c.x;
        EXPECT_EQ(Utils::SignedFloor(c.x), c.signedFloor) << c.x;
    }
    // Values beyond int are held at its limit and NaN becomes 0; a plain cast would be undefined
    // for both.
    EXPECT_EQ(Utils::RoundToInt(3e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(Utils::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Utils::RoundToInt(2.5), 3);
}

TEST(Utils, IntegerHelpers)
{
    EXPECT_EQ(Utils::NextPowerOfTwo(0), 0);
    EXPECT_EQ(Utils::NextPowerOfTwo(1), 1);
    EXPECT_EQ(Utils::NextPowerOfTwo(5), 8);
    // The previous power is strictly smaller, so 8 gives 4, while the next power of 1 is 1 itself.
    EXPECT_EQ(Utils::PrevPowerOfTwo(8), 4);
    EXPECT_EQ(Utils::Log2Int(1), 0);
    EXPECT_EQ(Utils::Log2Int(1024), 10);
    // Zero has no logarithm; the smallest int stands in for minus infinity.
    EXPECT_EQ(Utils::Log2Int(0), std::numeric_limits<int>::min());
    EXPECT_EQ(Utils::IntegerPow(3, 4), 81);
    EXPECT_EQ(Utils::IntegerPow(3, 0), 1);
    EXPECT_EQ(Utils::GCD(12, 18), 6);
    EXPECT_EQ(Utils::GCD(7, 0), 7);
    // Factors come largest first, with the number itself but without 1.
    EXPECT_EQ(Utils::GetFactors(12), (std::vector<int>{12, 6, 4, 3, 2}));
    EXPECT_EQ(Utils::ReverseBits(uint8_t{0x01}), 0x80);
    // 0xCA is 11001010, which reads backwards as 01010011, or 0x53.
    EXPECT_EQ(Utils::ReverseBits(uint8_t{0xCA}), 0x53);
    EXPECT_EQ(Utils::RoundUp(10, 4), 12);
    // 10 lies exactly between 8 and 12, and the tie goes up.
    EXPECT_EQ(Utils::Round(10, 4), 12);
    EXPECT_EQ(Utils::RoundDown(10, 4), 8);
    // The result takes the sign of the dividend, so it can be negative and isn't ready to use as
    // an index.
    EXPECT_FLOAT_EQ(Utils::Mod(-5.0f, 3.0f), -2.0f);
    EXPECT_TRUE(Utils::IsBlackKey(1));
    EXPECT_FALSE(Utils::IsBlackKey(4));
    EXPECT_THROW(Utils::Min({}), std::out_of_range);
    EXPECT_EQ(Utils::ComputeScrollAmount(0, 10, 20, 50, true), -50);
    // Position 20 is 10 past the limit, half of the margin of 20, so half of the speed 50 remains.
    // On the other side, 5 is a quarter of the margin short of 10, which leaves 37.5, cut to 37.
    EXPECT_EQ(Utils::ComputeScrollAmount(20, 10, 20, 50, true), -25);
    EXPECT_EQ(Utils::ComputeScrollAmount(5, 10, 20, 50, false), 37);
    EXPECT_TRUE(std::isnan(Utils::Saturate(std::nanf(""))));
}

TEST(Utils, BinarySearchAndListMoves)
{
    std::vector<int> list{10, 20, 30};
    auto search = [&](int item, bool& found) {
        return Utils::BinarySearch(list, [item](int e) { return e < item ? -1 : (e > item ? 1 : 0); }, found);
    };
    bool found = true;
    // On a miss the result is the index of the last smaller element, or -1 if there is none, so
    // the insertion point is one higher. The found flag is needed to tell a miss from a hit: 25
    // and 20 both give 1.
    EXPECT_EQ(search(25, found), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(search(5, found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(search(20, found), 1);
    EXPECT_TRUE(found);

    ListExtensions::InsertionSort(list, 20, [](int e) { return e < 20 ? -1 : (e > 20 ? 1 : 0); });
    EXPECT_EQ(list, (std::vector<int>{10, 20, 20, 30}));

    std::vector<char> abc{'A', 'B', 'C'};
    // The target index counts positions before the item is taken out. Moving A from 0 to 2 puts it
    // in front of C, so it ends at index 1; a move towards the front needs no such shift.
    EXPECT_TRUE(ListExtensions::MoveItem(abc, 0, 2));
    EXPECT_EQ(abc, (std::vector<char>{'B', 'A', 'C'}));
    EXPECT_FALSE(ListExtensions::MoveItem(abc, 1, 1));
    EXPECT_TRUE(ListExtensions::MoveItem(abc, 2, 0));
    EXPECT_EQ(abc, (std::vector<char>{'C', 'B', 'A'}));

    // Owning lists move their elements; the moved object stays the same one.
    std::vector<std::unique_ptr<int>> owned;
    for (int i = 0; i < 3; ++i)
        owned.push_back(std::make_unique<int>(i));
    const int* moved = owned[0].get();
    // A target equal to the size is valid and means the end of the list.
    EXPECT_TRUE(ListExtensions::MoveItem(owned, 0, 3));
    EXPECT_EQ(owned[2].get(), moved);
    EXPECT_EQ(*owned[0], 1);

    EXPECT_EQ(IReadOnlyListExtensions::IndexOf(abc, 'A'), 2);
    EXPECT_EQ(IReadOnlyListExtensions::FindIndex(abc, [](char c) { return c == 'Z'; }), -1);
    EXPECT_EQ(IReadOnlyListExtensions::Find(abc, [](char c) { return c < 'C'; }), 'B');
    // With no match, Find gives a zero value, which looks the same as a zero element that was
    // found.
    EXPECT_EQ(IReadOnlyListExtensions::Find(abc, [](char c) { return c == 'Z'; }), '\0');
    EXPECT_FALSE(IReadOnlyListExtensions::IsValidIndex(abc, 3));
    ListExtensions::AddUnique(abc, 'A');
    ListExtensions::AddUnique(abc, 'D');
    EXPECT_EQ(abc, (std::vector<char>{'C', 'B', 'A', 'D'}));
}

TEST(Utils, TextHelpers)
{
    EXPECT_EQ(Utils::TrimEndingDigitsAndWhitespace("Song 12"), "Song");
    // Nothing is left after trimming, which is reported as no value instead of an empty string.
    EXPECT_FALSE(Utils::TrimEndingDigitsAndWhitespace(" 42 ").has_value());
    EXPECT_EQ(Utils::AddFileSuffix("/a/b/song.osp", "_1"), "/a/b/song_1.osp");
    // The dot in a folder name must not be taken for the start of an extension.
    EXPECT_EQ(Utils::AddFileSuffix("/a.b/song", "_1"), "/a.b/song_1");
    int last = 0;
    EXPECT_EQ(Utils::SplitVersionNumber("1.2.3", last), "1.2");
    EXPECT_EQ(last, 3);
    // A last part of 0 leads to the release page, any other to the changelog entry, both with the
    // dots removed. "1.4" has no third part to look at and throws.
    EXPECT_TRUE(Utils::GetReleaseUrl("1.4.0").ends_with("/doc/releases/140/"));
    EXPECT_TRUE(Utils::GetReleaseUrl("1.4.2").ends_with("/doc/changelog/#version-142"));
    EXPECT_THROW(Utils::GetReleaseUrl("1.4"), std::out_of_range);
    EXPECT_THROW(Utils::SplitVersionNumber("1.2.x", last), std::invalid_argument);
    EXPECT_THROW(Utils::SplitVersionNumber("123", last), std::invalid_argument);
}

TEST(Utils, HashCombine)
{
    // a ^ (b + 0x9E3779B9 + (a << 6) + (a >> 2)) with wrapping.
    EXPECT_EQ(Utils::HashCombine(0, 0), static_cast<int>(0x9E3779B9u));
    EXPECT_EQ(Utils::HashCombine(1, 2), static_cast<int>(1u ^ (2u + 0x9E3779B9u + 64u + 0u)));
    // The right shift has to keep the sign: -4 >> 2 is -1, or 0xFFFFFFFF, where an unsigned shift
    // would give 0x3FFFFFFF and a different hash.
    EXPECT_EQ(Utils::HashCombine(-4, 0), static_cast<int>(0xFFFFFFFCu ^ (0x9E3779B9u + 0xFFFFFF00u + 0xFFFFFFFFu)));
    EXPECT_NE(Utils::HashCombine(int64_t{1}, int64_t{2}), Utils::HashCombine(int64_t{2}, int64_t{1}));
}

TEST(Utils, EmbeddedResourceReads)
{
    const std::string name = "OstraStudio.Resources.Misc.ResourceTest.txt";
    EXPECT_TRUE(Utils::ResourceExists(name));
    EXPECT_EQ(Utils::ReadEmbeddedResourceLines(name),
              (std::vector<std::string>{"OstraStudio embedded resource self-test.", "Second line."}));
    EXPECT_EQ(Utils::LoadResourceData(name).size(), Utils::ReadEmbeddedResourceString(name).size());
    // An unknown name gives empty data and no exception.
    EXPECT_TRUE(Utils::LoadResourceData("OstraStudio.Nothing").empty());
}

TEST(Utils, TemporaryFolderIsPrivateToTheProcess)
{
    std::string folder = Utils::GetTemporaryDiretory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, Utils::GetTemporaryDiretory());
    EXPECT_NE(folder.find("OstraStudio-"), std::string::npos);
    // Not the fixed shared folder another instance could be using (and wiping).
    EXPECT_NE(std::filesystem::path(folder), std::filesystem::temp_directory_path() / "OstraStudio");
    struct stat info{};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask 0077 covers all permission bits of group and others.
    EXPECT_EQ(info.st_mode & 0077, 0u) << "other users must not reach it";
}

TEST(Utils, NegativeFractionsSimplifyByTheirMagnitudes)
{
    // On signed values Euclid's loop stops at once for a negative operand and
    // would divide -2/4 by 4, giving 0/1.
    EXPECT_EQ(Utils::GCD(-2, 4), 2);
    EXPECT_EQ(Utils::GCD(6, -4), 2);
    int numerator = -2, denominator = 4;
    Utils::SimplifyFraction(numerator, denominator);
    EXPECT_EQ(numerator, -1);
    EXPECT_EQ(denominator, 2);
    // The common divisor of 0 and 0 is 0, so the division must be skipped.
    numerator = 0;
    denominator = 0;
    Utils::SimplifyFraction(numerator, denominator); // no division by zero
    EXPECT_EQ(denominator, 0);
}

TEST(Utils, DictionaryCopies)
{
    std::map<std::string, int> target{{"a", 1}};
    const std::map<std::string, int> source{{"b", 2}};
    Utils::CopyDictionary(target, source, false);
    EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // "b" was added by the first copy, so without permission to overwrite, the repeated key
    // throws.
    EXPECT_THROW(Utils::CopyDictionary(target, source, false), std::invalid_argument);
    Utils::CopyDictionary(target, source, true);
    // With true, the target ends up equal to the source: "a" is gone too, not just "b"
    // overwritten.
    EXPECT_EQ(target, source);

    // An existing key keeps its value, so "b" stays 2 and the 9 is dropped.
    DictionaryExtensions::AddUnique(target, std::string("b"), 9);
    DictionaryExtensions::AddUnique(target, std::string("c"), 3);
    EXPECT_EQ(target, (std::map<std::string, int>{{"b", 2}, {"c", 3}}));
}
