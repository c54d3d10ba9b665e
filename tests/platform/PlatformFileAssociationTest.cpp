/*
 * Checks how the program's project file type is registered with a Linux desktop, through a desktop
 * entry and a MIME package written below a data folder. The fixture hands WriteFileAssociation a
 * temporary folder and a callback that stores the refresh commands instead of running them. Tests
 * then compare file text, inodes and the stored commands, so a rewrite with equal contents is
 * noticed too. The plain tests further down check the quoting and escaping of the written text,
 * and the public Platform call that finds the data folder through the environment.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "platform/Platform.h"
#include "platform/os/FileAssociation.h"
#include "platform/PlatformTestEnvironment.h"

namespace fs = std::filesystem;
using ostra::os::FileAssociation;
using ostra::os::WriteFileAssociation;
using ostra::testing::ScopedEnvironment;
using ostra::testing::TemporaryFolder;

namespace {

FileAssociation ProjectAssociation(const std::string& executable)
{
    return {".osp", executable, "OstraStudio Project", "application/x-ostrastudio-project"};
}

// The inode changes whenever a file is replaced, even with equal contents.
ino_t Inode(const fs::path& path)
{
    // A path that cannot be looked up gives 0, so two failed lookups would compare equal. The
    // tests therefore call Write first and read the inode afterwards.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string ReadFile(const fs::path& path)
{
    // A missing file reads as empty text, so a later search in it fails as a normal expectation.
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class PlatformFileAssociation : public ::testing::Test {
protected:
    ostra::os::FileAssociationChanges Write(const std::string& executable)
    {
        // The callback stands in for launching the database tools, which keeps the desktop
        // databases of the machine running the tests untouched.
        return WriteFileAssociation(ProjectAssociation(executable), data.path,
                                    [this](const std::vector<std::string>& arguments) { refreshes.push_back(arguments); });
    }

    fs::path DesktopEntry() const { return data.path / "applications" / "ostrastudio.desktop"; }
    fs::path MimePackage() const { return data.path / "mime" / "packages" / "ostrastudio.xml"; }

    TemporaryFolder data;
    std::vector<std::vector<std::string>> refreshes;
};

} // namespace

TEST_F(PlatformFileAssociation, FirstStartWritesBothFilesAndRefreshesTheDatabases)
{
    // The space in this path is deliberate: it would split the command into two arguments if the
    // Exec line were not quoted.
    auto changes = Write("/opt/Ostra Studio/ostrastudio");
    EXPECT_TRUE(changes.desktopEntry);
    EXPECT_TRUE(changes.mimeType);

    std::string entry = ReadFile(DesktopEntry());
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    // The newlines at both ends pin down the whole line. The %f stays outside the quotes, because
    // field codes are not allowed inside a quoted argument.
    EXPECT_NE(entry.find("\nExec=\"/opt/Ostra Studio/ostrastudio\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-ostrastudio-project;\n"), std::string::npos) << entry;
    std::string mime = ReadFile(MimePackage());
    EXPECT_NE(mime.find("<mime-type type=\"application/x-ostrastudio-project\">"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<comment>OstraStudio Project</comment>"), std::string::npos) << mime;
    EXPECT_NE(mime.find("<glob pattern=\"*.osp\"/>"), std::string::npos) << mime;

    // The comparison covers order as well: the MIME database comes first, then the desktop
    // database. The MIME tool gets the mime folder itself, not the packages folder where the file
    // was written.
    std::vector<std::vector<std::string>> expected{{"update-mime-database", (data.path / "mime").string()},
                                                   {"update-desktop-database", (data.path / "applications").string()}};
    EXPECT_EQ(refreshes, expected);
}

TEST_F(PlatformFileAssociation, SecondStartFromTheSamePlaceWritesNothing)
{
    Write("/opt/ostra/ostrastudio");
    ino_t entry = Inode(DesktopEntry()), mime = Inode(MimePackage());
    // Drops the two commands of the first write, so that what is found later belongs to the
    // second.
    refreshes.clear();

    auto changes = Write("/opt/ostra/ostrastudio");
    EXPECT_FALSE(changes.Any());
    EXPECT_EQ(Inode(DesktopEntry()), entry);
    EXPECT_EQ(Inode(MimePackage()), mime);
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(PlatformFileAssociation, MovedInstallationRewritesOnlyTheDesktopEntry)
{
    Write("/opt/ostra/ostrastudio");
    ino_t mime = Inode(MimePackage());
    refreshes.clear();

    // The executable path appears in the desktop entry but is no part of the MIME package, so a
    // move leaves the package's text, and with it the file, as it was.
    auto changes = Write("/media/stick/ostra/ostrastudio");
    EXPECT_TRUE(changes.desktopEntry);
    EXPECT_FALSE(changes.mimeType);
    EXPECT_EQ(Inode(MimePackage()), mime);
    EXPECT_NE(ReadFile(DesktopEntry()).find("Exec=\"/media/stick/ostra/ostrastudio\" %f"), std::string::npos);
    // One changed file is enough to run both refresh commands.
    EXPECT_EQ(refreshes.size(), 2u);
    for (const auto& entry : fs::directory_iterator(DesktopEntry().parent_path()))
        EXPECT_EQ(entry.path().filename(), "ostrastudio.desktop") << "no temporary file is left behind";
}

TEST_F(PlatformFileAssociation, UnwritableDataFolderLeavesStartUpGoingOn)
{
    // A regular file under the folder's name blocks the write even for a root user, whom
    // permission bits would not stop.
    std::ofstream(data.path / "applications") << "a file where a folder should be";
    auto changes = Write("/opt/ostra/ostrastudio");
    EXPECT_FALSE(changes.desktopEntry);
    EXPECT_FALSE(changes.mimeType) << "the rest of the association is abandoned";
}

TEST(PlatformFileAssociationExec, PathIsQuotedAsOneArgument)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    // The value is unescaped twice when it is read, once as a desktop entry string and once as a
    // quoted argument. A quote, dollar sign or backtick therefore gets two backslashes, and one
    // backslash in the path becomes four. A percent sign is doubled so that %f inside a path is
    // not taken for a field code, and a line break becomes the two characters \n.
    const Case cases[] = {
        {"/usr/bin/ostrastudio", R"("/usr/bin/ostrastudio")"},
        {"/opt/Ostra Studio/ostrastudio", R"("/opt/Ostra Studio/ostrastudio")"},
        {"/opt/say \"hi\"/ostrastudio", R"("/opt/say \\"hi\\"/ostrastudio")"},
        {"/opt/$HOME/ostrastudio", R"("/opt/\\$HOME/ostrastudio")"},
        {"/opt/`id`/ostrastudio", R"("/opt/\\`id\\`/ostrastudio")"},
        {"/opt/back\\slash/ostrastudio", R"("/opt/back\\\\slash/ostrastudio")"},
        {"/opt/100%f/ostrastudio", R"("/opt/100%%f/ostrastudio")"},
        {"/opt/new\nline/ostrastudio", R"("/opt/new\nline/ostrastudio")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ostra::os::DesktopExecArgument(c.path), c.exec) << c.path;
}

TEST(PlatformFileAssociationMime, TextIsEscapedForXml)
{
    // The expected text also shows that the ampersand of &lt; is not escaped a second time into
    // &amp;lt;.
    FileAssociation association{".osp", "/x", "Songs & <Sketches>", "application/x-ostrastudio-project"};
    EXPECT_NE(ostra::os::MimePackageText(association).find("<comment>Songs &amp; &lt;Sketches&gt;</comment>"),
              std::string::npos);
}

TEST(PlatformFileAssociationPlatform, AssociateExtensionWritesUnderTheUserDataFolder)
{
    TemporaryFolder data;
    ScopedEnvironment environment;
    // Must come before the call below, which finds its target through this variable.
    environment.Set("XDG_DATA_HOME", data.path.string());
    ostra::Platform::AssociateExtension(".osp", "/opt/ostra/ostrastudio", "OstraStudio Project", "OstraStudio Project");
    EXPECT_TRUE(fs::exists(data.path / "applications" / "ostrastudio.desktop"));
    EXPECT_TRUE(fs::exists(data.path / "mime" / "packages" / "ostrastudio.xml"));
}
