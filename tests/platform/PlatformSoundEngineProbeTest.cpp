/*
 * Checks what happens at start-up when the sound engine library can or cannot be used. The probe
 * runs a call, turns a thrown exception into false and asks the user whether to open the help
 * page. The fixture replaces both the message box and the shell launcher with recorders, so no
 * window or browser appears and tests can compare the question with the command that followed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Platform.h"
#include "platform/SoundEngineProbe.h"
#include "platform/os/ShellOpen.h"

using ostra::DialogResult;
using ostra::MessageBoxRequest;

namespace {

class PlatformSoundEngineProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ostra::os::SetMessageBoxLayer([this](const MessageBoxRequest& request) {
            questions.push_back(request);
            return answer;
        });
        ostra::os::SetShellLauncher([this](const std::vector<std::string>& arguments) { opened.push_back(arguments); });
    }
    void TearDown() override
    {
        // Both recorders point into this fixture, so they are taken out before it is destroyed.
        ostra::os::SetMessageBoxLayer(nullptr);
        ostra::os::SetShellLauncher(nullptr);
    }

    static void FailingCall() { throw std::runtime_error("cannot bind"); }

    // With No as the preset, a test has to choose Yes explicitly before a launch is expected.
    DialogResult answer = DialogResult::No;
    std::vector<MessageBoxRequest> questions;
    std::vector<std::vector<std::string>> opened;
};

} // namespace

TEST_F(PlatformSoundEngineProbe, WorkingLibraryAsksNothing)
{
    // Goes through the public entry point with the real library call, unlike the failure tests,
    // which pass in a call that throws.
    EXPECT_TRUE(ostra::Platform::DetectRequiredDependencies());
    EXPECT_TRUE(questions.empty());
}

TEST_F(PlatformSoundEngineProbe, FailureAsksAndYesOpensTheInstallHelp)
{
    answer = DialogResult::Yes;
    // The result stays false after a Yes: opening the help page does not make the library usable.
    EXPECT_FALSE(ostra::ProbeSoundEngine(FailingCall));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Missing Component");
    EXPECT_EQ(questions[0].buttons, ostra::MessageBoxButtons::YesNo);
    EXPECT_EQ(questions[0].text, "OstraStudio could not load its sound engine library. Would you like to visit the "
                                 "OstraStudio website for instructions?");
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"xdg-open", "https://ostrastudio.org/help/install"}}));
}

TEST_F(PlatformSoundEngineProbe, FailureAnsweredNoOpensNothing)
{
    EXPECT_FALSE(ostra::ProbeSoundEngine(FailingCall));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(opened.empty());
}
