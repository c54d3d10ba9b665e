/*
 * Checks that a text write either replaces the whole target or fails without leaving debris. Each
 * test gets its own new folder, which is removed with its contents afterwards. Counting the
 * folder's entries is what reveals a forgotten temporary file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

using ostra::AtomicFile;

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct AtomicFileTest : testing::Test {
    std::filesystem::path folder;
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // array and not a literal.
        char pattern[] = "/tmp/ostra-atomic-XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    size_t EntryCount() const
    {
        // Counts direct entries only, not what lies in subfolders.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
};

} // namespace

TEST_F(AtomicFileTest, WritesAndReplacesWholeFiles)
{
    auto path = (folder / "song.txt").string();
    ASSERT_TRUE(AtomicFile::WriteText(path, "first version, rather long"));
    ASSERT_TRUE(AtomicFile::WriteText(path, "second"));
    EXPECT_EQ(ReadFile(path), "second");
    // The explicit length keeps the zero byte and the "b" after it; built from the pointer alone,
    // the string would end after "a".
    std::string binary("a\0b", 3);
    ASSERT_TRUE(AtomicFile::WriteText(path, binary));
    EXPECT_EQ(ReadFile(path), binary);
    EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left behind";
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheReplacedFile)
{
    auto path = (folder / "settings.ini").string();
    ASSERT_TRUE(AtomicFile::WriteText(path, "new"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // 0600 differs from the 0644 of a new file, so this mode can only come from the file being
    // replaced.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(AtomicFile::WriteText(path, "again"));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, FailureIsReportedAndLeavesNothing)
{
    EXPECT_FALSE(AtomicFile::WriteText((folder / "missing" / "file.txt").string(), "x"));
    // A folder in the way of the target: the rename fails and the temporary goes.
    std::filesystem::create_directory(folder / "taken");
    std::filesystem::create_directory(folder / "taken" / "inner");
    EXPECT_FALSE(AtomicFile::WriteText((folder / "taken").string(), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
    // The one entry is "taken" itself, so neither failed write left a file, and the first didn't
    // create "missing".
    EXPECT_EQ(EntryCount(), 1u);
}
