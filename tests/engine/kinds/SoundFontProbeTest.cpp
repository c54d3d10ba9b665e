// The sf_probe tool, run as a separate program: listing a bank, rendering
// a note, and failing with exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ostra {
namespace {

namespace fs = std::filesystem;

// Runs sf_probe through the shell and checks its exit code and standard output. Probe collects
// both in a ProbeRun, whose exitCode is -1 if the pipe could not be opened or the command did not
// exit normally.
struct ProbeRun {
    int exitCode = -1;
    std::string output;
};

ProbeRun Probe(const std::string& arguments)
{
    // The arguments go to the shell as they are, so callers must quote names with spaces.
    const std::string command = std::string(OSTRA_BINARY_DIR) + "/tests/engine/tools/sf_probe " + arguments + " 2>/dev/null";
    ProbeRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    // The output has been read to its end by now, so the tool can't be stuck on a full pipe while
    // pclose waits for it.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(SoundFontProbeTest, ListsTheBuiltInBank)
{
    const ProbeRun run = Probe("list");
    ASSERT_EQ(run.exitCode, 0);
    // rfind with position 0 can match only at the start, so this tests the first line.
    EXPECT_EQ(run.output.rfind("0:0 Yamaha Grand Piano\n", 0), 0u);
    EXPECT_NE(run.output.find("\n0:80 Square Lead\n"), std::string::npos);
    EXPECT_NE(run.output.find("\n128:1 Standard 1\n"), std::string::npos);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 197);
}

TEST(SoundFontProbeTest, RendersOneNoteAndFailsOnBadInput)
{
    const fs::path out = fs::temp_directory_path() / ("ostra-sf-probe-" + std::to_string(::getpid()) + ".wav");
    ASSERT_EQ(Probe("render 'Square Lead' 69 100 0.5 " + out.string()).exitCode, 0);
    // Three seconds of stereo 32-bit floats and a header.
    EXPECT_GT(fs::file_size(out), size_t(3 * 48000 * 8));
    // Removed so that the failed render below can be seen to leave no file.
    fs::remove(out);
    EXPECT_EQ(Probe("render 'No Such Preset' 69 100 0.5 " + out.string()).exitCode, 1);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(Probe("list /nonexistent/bank.sf2").exitCode, 1);
    EXPECT_EQ(Probe("render 'Square Lead' high 100 0.5 x.wav").exitCode, 1);
    EXPECT_EQ(Probe("").exitCode, 1);
}

} // namespace
} // namespace ostra
