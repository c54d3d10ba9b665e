/*
 * Pins down how INI text turns into sections and key/value pairs, how typed reads fall back to a
 * default, and which bytes a save writes. Most tests pass literal text to LoadFromText and read it
 * back through the getters, without touching the disk. The save tests work in a TempFolder that
 * goes away with the test, and ReadFile lets them compare the saved bytes exactly. The
 * failing-save test changes a process-wide limit and a signal handler, and puts both back before
 * it checks the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <cstdint>
#include <sys/resource.h>

#include "platform/IniFile.h"

using ostra::IniFile;

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode asks for untranslated bytes, so the CRLF comparisons see what was written. A
    // file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        // mkdtemp overwrites the X's in place with a unique suffix, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/ostra-ini-XXXXXX";
        path = mkdtemp(pattern);
    }
    // Also runs when a failed ASSERT returns early from the test.
    ~TempFolder() { std::filesystem::remove_all(path); }
};

} // namespace

TEST(IniFile, ParsingRules)
{
    struct Case {
        const char* name;
        const char* text;
        bool trim;
        const char* section;
        const char* key;
        const char* expected; // nullptr: key absent
    };
    // The two rows with trimming off belong together: "k = v" keeps the spaces around =, yet "k=5
    // ;note" gives "5" and not "5 ", so cutting off a comment removes the space before it in
    // either mode.
    const Case cases[] = {
        {"pair before any header joins the first section", "a=1\n[S]\nb=2\n", true, "S", "a", "1"},
        {"second pair of that section", "a=1\n[S]\nb=2\n", true, "S", "b", "2"},
        {"first key wins", "[S]\nk=1\nk=2\n", true, "S", "k", "1"},
        {"comment cut and trimmed without trimming on", "[S]\nk=5 ;note\n", false, "S", "k", "5"},
        {"spaces stay around = with trimming off", "[S]\nk = v\n", false, "S", "k ", " v"},
        {"hash comment line skipped", "[S]\n# k=1\nk=2\n", true, "S", "k", "2"},
        {"semicolon comment line skipped", "[S]\n;k=1\n", true, "S", "k", nullptr},
        {"value may contain =", "[S]\nk=a=b\n", true, "S", "k", "a=b"},
        {"value loses everything from #", "[S]\nk=a#b\n", true, "S", "k", "a"},
        {"brackets stripped, inner spaces kept", "[[ A ]]\nk=1\n", true, " A ", "k", "1"},
        {"empty header keeps pairs for the next section", "[A]\n[]\nk=1\n[B]\n", true, "B", "k", "1"},
        {"CRLF lines", "[S]\r\nk=1\r\nj=2\r\n", true, "S", "j", "2"},
        {"byte-order mark honoured", "\xEF\xBB\xBF[S]\nk=1\n", true, "S", "k", "1"},
        {"line without = ignored", "[S]\nnothing here\n", true, "S", "nothing here", nullptr},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh object: loading adds to what is held, and a second [S] would make
        // the load fail as a duplicate.
        IniFile ini;
        EXPECT_TRUE(ini.LoadFromText(c.text, c.trim)) << c.name;
        std::string value;
        bool found = ini.TryGetString(c.section, c.key, value);
        if (c.expected) {
            EXPECT_TRUE(found) << c.name;
            EXPECT_EQ(value, c.expected) << c.name;
        } else {
            EXPECT_FALSE(found) << c.name;
        }
    }
}

TEST(IniFile, DuplicateSectionFailsButKeepsEarlierSections)
{
    IniFile ini;
    // Reading ends at the second [A]: its k=2 does not replace the 1, and [C] is never reached. A
    // false result therefore does not mean that the object is empty.
    EXPECT_FALSE(ini.LoadFromText("[A]\nk=1\n[B]\n[A]\nk=2\n[C]\n", true));
    EXPECT_EQ(ini.GetString("A", "k", "-"), "1");
    EXPECT_FALSE(ini.HasSection("C"));
}

TEST(IniFile, TypedGettersFallBackToDefaults)
{
    IniFile ini;
    ASSERT_TRUE(ini.LoadFromText("[S]\nf=0.5\nt=TRUE\nf2=fAlSe\nw=yes\nn= -12 \nbad=12ab\nbig=99999999999\n"
                                 "th=1,234.5\nnan=NaN\n",
                                 true));
    EXPECT_FLOAT_EQ(ini.GetFloat("S", "f", 9), 0.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("S", "th", 9), 1234.5f);
    // The text NaN counts as unusable, so the caller gets its default and never has to handle a
    // NaN from a file.
    EXPECT_FLOAT_EQ(ini.GetFloat("S", "nan", 9), 9.0f);
    EXPECT_FLOAT_EQ(ini.GetFloat("S", "missing", 9), 9.0f);
    EXPECT_TRUE(ini.GetBool("S", "t", false));
    EXPECT_FALSE(ini.GetBool("S", "f2", true));
    EXPECT_TRUE(ini.GetBool("S", "w", true)); // any other word gives the default
    EXPECT_EQ(ini.GetInt("S", "n", 0), -12);
    EXPECT_EQ(ini.GetInt("S", "bad", 7), 7);
    // 99999999999 does not fit in 32 bits; the result is the default, not a clamped or wrapped
    // number.
    EXPECT_EQ(ini.GetInt("S", "big", 7), 7);
    EXPECT_EQ(ini.GetInt("Nope", "n", 3), 3);
}

TEST(IniFile, NumberTexts)
{
    struct IntCase {
        const char* text;
        int32_t expected; // 99 is the default
    };
    // No valid row yields 99, so 99 can only mean that the text was refused. The limits are exact:
    // -2147483648 is accepted, while 2147483648, one above INT32_MAX, is not. Blanks around the
    // number are allowed, but a comma is refused here although ParseIniFloat accepts it.
    const IntCase ints[] = {
        {"+5", 5}, {"-2147483648", INT32_MIN}, {"2147483648", 99}, {"+-5", 99}, {"1,000", 99},
        {"", 99},  {"0x10", 99},               {"\t42 ", 42},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(ostra::ParseIniInt(c.text).value_or(99), c.expected) << c.text;

    struct FloatCase {
        const char* text;
        float expected; // 99 is the default
    };
    // Commas are dropped before the decimal point, so "1,000,000" is 1e6 and "0,5" reads as 05,
    // which is 5. After the point a comma spoils the number, as in "1.5,0". 1e50 is beyond the
    // range of a float and gives the default instead of infinity.
    const FloatCase floats[] = {
        {".5", 0.5f}, {"-1.5e2", -150.0f}, {"+2", 2.0f}, {"1,000,000", 1e6f}, {"1.5,0", 99.0f},
        {"0,5", 5.0f}, // ',' is a thousands separator, never a decimal point
        {"inf", 99.0f}, {"1e50", 99.0f}, {"abc", 99.0f}, {"", 99.0f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(ostra::ParseIniFloat(c.text).value_or(99.0f), c.expected) << c.text;
}

TEST(IniFile, LoadAddsToWhatIsAlreadyHeld)
{
    IniFile ini;
    ini.SetString("Mine", "k", "v");
    EXPECT_TRUE(ini.LoadFromText("[Other]\nk=1\n", true));
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Mine", "Other"}));
    // [Mine] came from SetString and not from a file, but a loaded header of that name is still a
    // duplicate: the load fails and "v" survives.
    EXPECT_FALSE(ini.LoadFromText("[Mine]\nk=2\n", true));
    EXPECT_EQ(ini.GetString("Mine", "k", ""), "v");
    ASSERT_NE(ini.GetSectionContent("Other"), nullptr);
    EXPECT_EQ(ini.GetSectionContent("Other")->Size(), 1u);
    EXPECT_EQ(ini.GetSectionContent("Nope"), nullptr);
}

TEST(IniFile, FloatsAreWrittenShortestAndReadBack)
{
    IniFile ini;
    ini.SetFloat("S", "a", 0.75f);
    ini.SetFloat("S", "b", 10.0f);
    ini.SetFloat("S", "c", 0.1f);
    EXPECT_EQ(ini.GetString("S", "a", ""), "0.75");
    EXPECT_EQ(ini.GetString("S", "b", ""), "10");
    // 0.1f has no exact binary form, so this compares with EXPECT_EQ on purpose: the short text
    // must lead back to the identical float, not just a close one.
    EXPECT_EQ(ini.GetFloat("S", "c", 0), 0.1f);
}

TEST(IniFile, SavesSectionsInOrderWithCrLfAndNoBom)
{
    TempFolder folder;
    auto path = folder.path / "out.ini";
    IniFile ini;
    ini.SetString("A", "x", "1");
    ini.SetBool("B", "y", true);
    ini.SetInt("A", "z", -3);
    ini.SetString("A", "x", "replaced"); // keeps its place
    ini.Save(path.string());
    // Every section ends with a blank line, the last one included. The z set after section B was
    // created still lands in A, because pairs are grouped by section and not by the order of the
    // calls.
    EXPECT_EQ(ReadFile(path), "[A]\r\nx=replaced\r\nz=-3\r\n\r\n[B]\r\ny=True\r\n\r\n");

    IniFile back;
    ASSERT_TRUE(back.Load(path.string(), true));
    EXPECT_EQ(back.SectionNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(back.GetInt("A", "z", 0), -3);
}

TEST(IniFile, FailedSaveKeepsThePreviousFile)
{
    TempFolder folder;
    auto path = folder.path / "keep.ini";
    IniFile first;
    first.SetString("A", "x", "old");
    first.Save(path.string());

    // A file-size limit makes the write fail part-way, for root too.
    IniFile second;
    // The text must be longer than the 64-byte limit set below, or the save would succeed and
    // prove nothing.
    second.SetString("A", "x", std::string(4096, 'n'));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default, crossing the file-size limit raises SIGXFSZ, which ends the process. With the
    // signal ignored, the write returns an error that Save can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
    // restored without special rights.
    rlimit small = saved;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    // The captured output goes through a temporary file, which falls under the same limit. The
    // message takes 22 + 30 + 2 = 54 bytes with this folder pattern and file name, so it fits in
    // 64; a much longer name would cut it off.
    testing::internal::CaptureStdout();
    second.Save(path.string());
    std::string printed = testing::internal::GetCapturedStdout();
    // Restored before any check, so that neither a failure report nor a later test runs under the
    // 64-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(printed, "Error saving INI file " + path.string() + ".\n");
    EXPECT_EQ(ReadFile(path), "[A]\r\nx=old\r\n\r\n");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

TEST(IniFile, MissingFileLoadsNothing)
{
    IniFile ini;
    EXPECT_FALSE(ini.Load("/nonexistent/folder/file.ini", true));
    EXPECT_TRUE(ini.SectionNames().empty());
}

TEST(IniFile, LoadsEmbeddedResource)
{
    IniFile ini;
    EXPECT_FALSE(ini.LoadFromResource("OstraStudio.Resources.Misc.NoSuchFile.ini", false));
    EXPECT_TRUE(ini.LoadFromResource("OstraStudio.Resources.Misc.ResourceTest.txt", false));
}
