/*
 * Checks the order in which the base systems start and stop, and how a failure cuts that order
 * short. The InitOrder fixture replaces each step in Init's tables with a recorder that appends
 * the step's name to calls; a test then drives Init or Program::Main and compares the list. The
 * tables are shared by the whole process, so TearDown has to put the normal steps back. The last
 * test relies on that, since it starts the real platform layer and sound engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Init.h"
#include "platform/Platform.h"
#include "platform/Program.h"
#include "platform/os/Clipboard.h"

using ostra::Init;
using ostra::Program;

namespace {

// Replaces every start and stop step with a recorder of its name.
class InitOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < Init::StartSteps().size(); ++i) {
            std::string name(Init::StartSteps()[i].name);
            // The recorder owns a copy of the name but points to the fixture through this, so it
            // must not stay installed after the test.
            Init::SetStartStep(static_cast<Init::StartStep>(i), Init::StartFunction([this, name](bool commandLine) {
                calls.push_back(name);
                commandLineFlags.push_back(commandLine);
                // platformFails is read when the step runs, not when it is installed, so a test
                // can still set it after SetUp.
                return !(name == "Platform" && platformFails);
            }));
        }
        for (size_t i = 0; i < Init::StopSteps().size(); ++i) {
            std::string name(Init::StopSteps()[i].name);
            Init::SetStopStep(static_cast<Init::StopStep>(i), [this, name] { calls.push_back("stop " + name); });
        }
    }

    // Without this, a later start would call recorders that write into a destroyed fixture.
    void TearDown() override { Init::ResetSteps(); }

    // Takes the place of the application's window and main loop. The result decides how
    // Program::Main goes on: true leads to shutdown and exit code 0, false to -1 with no shutdown.
    Program::RunApplication RecordingRun(bool result)
    {
        return [this, result](const std::vector<std::string>& arguments) {
            calls.push_back("Run");
            runArguments = arguments;
            return result;
        };
    }

    // Written out by hand and not taken from Init::StartSteps(), so that reordering the table
    // makes the tests fail instead of silently changing what they expect.
    const std::vector<std::string> startOrder{"Platform",       "OstraCore", "Localization", "ParameterInfo",
                                              "EditorSettings", "Shortcuts", "SettingsFile"};
    std::vector<std::string> calls;
    std::vector<bool> commandLineFlags;
    std::vector<std::string> runArguments;
    bool platformFails = false;
};

std::vector<std::string> Concatenated(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TEST_F(InitOrder, BaseSystemsStartInTheirFixedOrder)
{
    EXPECT_TRUE(Init::InitializeBaseSystems(true));
    EXPECT_EQ(calls, startOrder);
    // One flag per step: the command-line choice must reach all seven, not just the platform.
    EXPECT_EQ(commandLineFlags, std::vector<bool>(startOrder.size(), true));
}

TEST_F(InitOrder, FailingPlatformStartsNothingElse)
{
    platformFails = true;
    EXPECT_FALSE(Init::InitializeBaseSystems(false));
    // The first recorder returned false, so the six steps after it left no trace.
    EXPECT_EQ(calls, std::vector<std::string>{"Platform"});
}

TEST_F(InitOrder, ShutdownStopsTheSoundEngineBeforeThePlatform)
{
    Init::ShutdownBaseSystems();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop OstraCore", "stop Platform"}));
}

TEST_F(InitOrder, InstalledStepThatCannotFailLetsStartUpGoOn)
{
    // The explicit std::function<void()> selects the form of step that returns nothing, which
    // counts as success. It takes over the third place, and its neighbours keep theirs.
    Init::SetStartStep(Init::StartStep::Localization, std::function<void()>([this] { calls.push_back("installed"); }));
    EXPECT_TRUE(Init::InitializeBaseSystems(false));
    EXPECT_EQ(calls, (std::vector<std::string>{"Platform", "OstraCore", "installed", "ParameterInfo",
                                               "EditorSettings", "Shortcuts", "SettingsFile"}));
}

TEST_F(InitOrder, ProgramRunsTheApplicationBetweenStartAndShutdown)
{
    std::vector<std::string> arguments{"song.osp", "-x"};
    EXPECT_EQ(Program::Main(arguments, RecordingRun(true)), 0);
    EXPECT_EQ(calls, Concatenated(startOrder, {"Run", "stop OstraCore", "stop Platform"}));
    EXPECT_EQ(runArguments, arguments);
    EXPECT_EQ(commandLineFlags, std::vector<bool>(startOrder.size(), false)) << "the program starts with its window";
}

TEST_F(InitOrder, ProgramShutsNothingDownWhenTheWindowFails)
{
    EXPECT_EQ(Program::Main({}, RecordingRun(false)), -1);
    // The base systems did start here, yet no stop step follows when the application reports
    // false.
    EXPECT_EQ(calls, Concatenated(startOrder, {"Run"}));
}

TEST_F(InitOrder, ProgramNeitherRunsNorShutsDownWhenThePlatformFails)
{
    platformFails = true;
    EXPECT_EQ(Program::Main({}, RecordingRun(true)), -1);
    EXPECT_EQ(calls, std::vector<std::string>{"Platform"});
}

// The real platform layer and sound engine, without windowing: what a
// command-line start leaves behind.
TEST(InitCommandLine, RealBaseSystemsStartAndStopWithoutWindowing)
{
    ASSERT_TRUE(Init::InitializeBaseSystems(true));
    EXPECT_TRUE(ostra::Platform::IsCommandLine());
    EXPECT_EQ(ostra::Platform::ApplicationVersion(), "1.0.0.0");
    EXPECT_FLOAT_EQ(ostra::Platform::DoubleClickTime(), 0.5f);
    EXPECT_TRUE(ostra::Platform::IsInMainThread());
    // The check needs a second thread to give false; joining it at once keeps it from running on
    // into the shutdown below.
    std::thread([] { EXPECT_FALSE(ostra::Platform::IsInMainThread()); }).join();
    EXPECT_EQ(ostra::Platform::GetClipboardFormatName(ostra::os::PrivateClipboardFormatId()), "OstraStudio");
    EXPECT_EQ(ostra::Platform::GetKeyScancode(65), -1) << "no key names without windowing";
    Init::ShutdownBaseSystems();
}
