/*
 * Checks where settings are kept and how files in that place are found, created, opened, dated and
 * deleted. The first tests ask the folder functions directly, for a portable installation and for
 * the XDG variables. The PlatformFiles fixture then points XDG_DATA_HOME at a temporary folder, so
 * that calls taking just a subfolder name end up there. Failures are expected as null pointers,
 * empty optionals or false, not as exceptions.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Platform.h"
#include "platform/PlatformFile.h"
#include "platform/os/DataFolders.h"
#include "platform/PlatformTestEnvironment.h"

namespace fs = std::filesystem;
using ostra::Platform;
using ostra::PlatformFile;
using ostra::testing::ScopedEnvironment;
using ostra::testing::TemporaryFolder;

TEST(PlatformSettingsFolder, PortableTextNextToTheExecutableKeepsSettingsBesideIt)
{
    TemporaryFolder install, data;
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", data.path.string());

    // The portable state is worked out separately and handed on, so it has to be asked for again
    // once the marker file exists.
    bool portable = ostra::os::IsPortableFolder(install.path);
    EXPECT_FALSE(portable);
    EXPECT_EQ(ostra::os::SettingsFolderFor(portable, install.path), data.path / "OstraStudio");

    // The stream is a temporary that closes at the end of the statement, so the marker is on disk
    // before the next check.
    std::ofstream(install.path / "Portable.txt") << "contents are never read";
    portable = ostra::os::IsPortableFolder(install.path);
    EXPECT_TRUE(portable);
    EXPECT_EQ(ostra::os::SettingsFolderFor(portable, install.path), install.path);
}

TEST(PlatformSettingsFolder, UserDataFolderFollowsXdgRules)
{
    ScopedEnvironment environment;
    // HOME is fixed as well, because it is the fallback: without a usable XDG_DATA_HOME the folder
    // is built from HOME plus .local/share.
    environment.Set("HOME", "/home/tester");
    environment.Set("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(ostra::os::SettingsFolderFor(false, "/opt/ostra"), fs::path("/data/home/OstraStudio"));
    environment.Unset("XDG_DATA_HOME");
    EXPECT_EQ(ostra::os::SettingsFolderFor(false, "/opt/ostra"), fs::path("/home/tester/.local/share/OstraStudio"));
    environment.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ostra::os::SettingsFolderFor(false, "/opt/ostra"), fs::path("/home/tester/.local/share/OstraStudio"))
        << "a relative data folder is invalid and ignored";
}

TEST(PlatformSettingsFolder, ExecutableFolderIsWhereTheRunningProgramLives)
{
    // The test program's own location differs between builds, so the check is on how the two
    // functions agree and not on a fixed path.
    EXPECT_TRUE(fs::exists(ostra::os::ExecutablePath()));
    EXPECT_EQ(ostra::os::ExecutableFolder(), ostra::os::ExecutablePath().parent_path());
}

class PlatformFiles : public ::testing::Test {
protected:
    void SetUp() override { environment.Set("XDG_DATA_HOME", data.path.string()); }

    fs::path SettingsFolder() const { return data.path / "OstraStudio"; }

    // Members are destroyed in reverse order, so the variable gets its old value back before the
    // folder it points to is removed.
    TemporaryFolder data;
    ScopedEnvironment environment;
};

TEST_F(PlatformFiles, FindingNothingGivesNoMapButLeavesTheNewFolder)
{
    // No match gives an empty optional, not an empty map. The search still creates the folder it
    // was asked to look in.
    EXPECT_FALSE(Platform::FindFilesInApplicationDirectory("*.osp", false, "AutoSaves").has_value());
    EXPECT_TRUE(fs::is_directory(SettingsFolder() / "AutoSaves"));
}

TEST_F(PlatformFiles, FindingAlwaysDescendsAndMapsFullPathsToNames)
{
    fs::path folder = SettingsFolder() / "AutoSaves";
    fs::create_directories(folder / "Older");
    std::ofstream(folder / "a.osp") << "a";
    std::ofstream(folder / "Older" / "b.osp") << "b";
    std::ofstream(folder / "notes.txt") << "c";

    // The flag is false, yet the file in Older is expected: the flag does not limit the depth of
    // the search. The pattern leaves out notes.txt.
    auto found = Platform::FindFilesInApplicationDirectory("*.osp", false, "AutoSaves");
    ASSERT_TRUE(found.has_value());
    // Keyed by full path, so files with equal names in different folders would not collide. The
    // map is sorted, which makes the order of the directory listing irrelevant.
    std::map<std::string, std::string> expected{{(folder / "a.osp").string(), "a.osp"},
                                                {(folder / "Older" / "b.osp").string(), "b.osp"}};
    EXPECT_EQ(*found, expected);
}

TEST_F(PlatformFiles, WrittenFileReadsBackWithItsNameAndPath)
{
    // Neither the settings folder nor Sub exists yet, so creating the file has to create both.
    auto file = Platform::CreateFileInApplicationDirectory("Settings.ini", "Sub");
    ASSERT_NE(file, nullptr);
    std::string path = (SettingsFolder() / "Sub" / "Settings.ini").string();
    EXPECT_EQ(file->DisplayName, "Settings.ini");
    EXPECT_EQ(file->Uri, path);
    *file->Stream << "[Section]\nKey=1\n";
    // Closes the stream, which brings the buffered text to disk before the file is opened again.
    file->Dispose();
    EXPECT_EQ(file->Stream, nullptr);

    auto reread = PlatformFile::FromUri(path, false);
    ASSERT_NE(reread, nullptr);
    std::string contents(std::istreambuf_iterator<char>(*reread->Stream), {});
    EXPECT_EQ(contents, "[Section]\nKey=1\n");
    EXPECT_EQ(reread->ToString(), "DisplayName=Settings.ini, Uri=" + path + ", Stream=open file stream");
}

TEST_F(PlatformFiles, WritingTruncatesAnExistingFile)
{
    std::string path = (data.path / "short.txt").string();
    std::ofstream(path) << "a much longer text than the next one";
    {
        // The display name comes from the path, not from the second argument. No Dispose is called
        // here: leaving the inner scope destroys the object and closes its stream before the file
        // is read again.
        auto file = Platform::OpenFile(path, "ignored display name", true);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->DisplayName, "short.txt");
        *file->Stream << "new";
    }
    std::ifstream reread(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reread), {}), "new");
}

TEST_F(PlatformFiles, FilesThatCannotBeOpenedGiveNoObject)
{
    EXPECT_EQ(PlatformFile::FromUri((data.path / "missing.osp").string(), false), nullptr);
    // Opening by path does not create missing parent folders, unlike
    // CreateFileInApplicationDirectory.
    EXPECT_EQ(PlatformFile::FromUri((data.path / "no" / "folder.osp").string(), true), nullptr);
    EXPECT_EQ(PlatformFile::FromUri(data.path.string() + "/", true), nullptr) << "no file name";
    EXPECT_EQ(Platform::OpenFile((data.path / "missing.osp").string(), "", false), nullptr);
}

TEST_F(PlatformFiles, DeletingReportsWhetherAFileWentAway)
{
    std::string path = (data.path / "gone.osp").string();
    std::ofstream(path) << "x";
    EXPECT_TRUE(Platform::FileExists(path));
    EXPECT_TRUE(Platform::DeleteFile(path));
    EXPECT_FALSE(Platform::FileExists(path));
    // A second deletion of the same path reports false and does not throw.
    EXPECT_FALSE(Platform::DeleteFile(path));
    EXPECT_FALSE(Platform::FileExists(data.path.string())) << "a folder is not a file";
}

TEST_F(PlatformFiles, ModificationTimeIsTheFilesWriteTime)
{
    std::string path = (data.path / "dated.osp").string();
    std::ofstream(path) << "x";
    auto written = Platform::GetFileLastModificationTime(path);
    auto now = std::chrono::system_clock::now();
    // File times and the system clock may count from different starting points. A minute leaves
    // room for coarse time stamps, while a faulty conversion would normally be off by far more.
    EXPECT_LT(std::chrono::abs(now - written), std::chrono::minutes(1));
}
