/*
 * Checks how command-line arguments are split into options and values, and what the interface
 * prints. Each test builds a CommandLineInterface from a literal argument list, queries it, and
 * captures standard output where a message is expected.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Platform.h"
#include "platform/log/CommandLineInterface.h"

namespace ostra {
namespace {

TEST(LogCommandLineTest, BatchModeHasNothingToDo)
{
    CommandLineInterface cli({"song.osp", "-help"});
    EXPECT_FALSE(cli.HasAnythingToDo());
    EXPECT_FALSE(cli.Run());
    EXPECT_FALSE(cli.AbortOperation());
    testing::internal::CaptureStdout();
    cli.LogMessage("Error: broken");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "    Error: broken\n");
}

TEST(LogCommandLineTest, OptionsAreMatchedInLowerCase)
{
    // "RATE" has no dash and "-" has no name, so neither counts as an option. Names match in lower
    // case: "-RATE:44100" answers to "rate". For "-fmt:x:wav" the value is what follows the last
    // colon, and the empty entry in "1,,2,30" is dropped.
    const CommandLineInterface cli({"-", "RATE", "-RATE:44100", "-VERBOSE", "-fmt:x:wav", "-mask:1,,2,30", "-hex:ff"});
    EXPECT_TRUE(cli.HasOption("verbose"));
    EXPECT_FALSE(cli.HasOption("rate")) << "the name must stand alone";
    EXPECT_FALSE(cli.HasOption(""));
    EXPECT_EQ(cli.ParseOption("rate", 0, false), 44100);
    EXPECT_EQ(cli.ParseOption("verbose", 7, false), 7) << "no ':' gives the default";
    EXPECT_EQ(cli.ParseOption("missing", 5, false), 5);
    EXPECT_EQ(cli.ParseOption("hex", 0, true), 255);
    EXPECT_EQ(cli.ParseOption("fmt", std::string("mp3")), "wav");
    EXPECT_EQ(cli.ParseOption("mask", std::vector<int>{}), (std::vector<int>{1, 2, 30}));
    // A value that is present but not a number throws, unlike a missing option, which quietly
    // gives the default.
    EXPECT_THROW(cli.ParseOption("fmt", 0, false), std::invalid_argument);
}

TEST(LogCommandLineTest, OutputExtensionIsChecked)
{
    const CommandLineInterface cli({});
    // The extension is compared without regard to case.
    EXPECT_TRUE(cli.ValidateExtension("/out/Result.TXT", ".txt"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cli.ValidateExtension("/out/result.wav", ".txt"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Invalid extension for output file, expected .txt, got .wav. Use -help or -? for help.\n");
}

TEST(LogCommandLineTest, HelpNamesTheVersionWithoutItsLastNumber)
{
    CommandLineInterface cli({});
    testing::internal::CaptureStdout();
    cli.DisplayHelp();
    const std::string output = testing::internal::GetCapturedStdout();
    std::string version = Platform::ApplicationVersion();
    if (const size_t dot = version.rfind('.'); dot != std::string::npos)
        version.resize(dot);
    EXPECT_EQ(output, "\nOstraStudio " + version + " Command-Line Usage\n");
}

} // namespace
} // namespace ostra
