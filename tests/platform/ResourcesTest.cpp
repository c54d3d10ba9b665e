/*
 * Checks that files embedded in the program are found by their full dotted name and that unknown
 * names are reported as absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"

using ostra::Resources;

TEST(Resources, FindsEmbeddedFileByDottedName)
{
    auto bytes = Resources::Find("OstraStudio.Resources.Misc.ResourceTest.txt");
    ASSERT_TRUE(bytes.has_value());
    // The length is passed along because the bytes need not end with a zero.
    std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    EXPECT_EQ(text, "OstraStudio embedded resource self-test.\nSecond line.\n");
}

TEST(Resources, MissingNameGivesNothing)
{
    EXPECT_FALSE(Resources::Exists("OstraStudio.Resources.Misc.NoSuchFile.txt"));
    // The file exists, but its name lacks the leading part: a partial name does not match.
    EXPECT_FALSE(Resources::Exists("Resources.Misc.ResourceTest.txt"));
}
