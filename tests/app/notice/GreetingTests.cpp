// The welcome tour and the release notice as the controller's tick shows them.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ControllerFixture.h"
#include "app/notice/LocalHttpServer.h"
#include "app/tutorial/TutorialDialog.h"
#include "controls/images/GifImageBox.h"
#include "controls/widgets/Button.h"
#include "controls/widgets/CheckBox.h"
#include "controls/widgets/Label.h"
#include "platform/log/Log.h"
#include "support/EnglishTexts.h"

namespace ostra::testing {
namespace {

using namespace std::chrono_literals;

// Turns logged warnings into a number, so a test can install it as the log output while a dialog
// is built and then compare the count with zero.
class WarningCounter : public ILogOutput {
public:
    void LogMessage(const std::string& text) override
    {
        // Only a message that begins with this exact word is counted; the same word further inside
        // a text is ignored.
        if (text.starts_with("Warning"))
            warnings++;
    }
    void ReportProgress(float) override {}
    bool AbortOperation() const override { return false; }
    int warnings = 0;
};

class GreetingTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        LoadEnglishTexts();
        // Settings are static and outlive a test, so both values are fixed here before a test
        // calls Start(); a test that needs others sets them itself.
        Settings::ShowTutorial = true;
        Settings::NewVersionCounter = 0;
    }
    void TearDown() override
    {
        // The variable belongs to the whole process, so an address left behind by one test would
        // reach the next. Unsetting it is harmless when the test never set it.
        unsetenv("OSTRA_RELEASE_URL");
        ControllerTest::TearDown();
    }

    // One step of 16 ms, about a frame at 60 frames a second.
    void Tick() { app->Tick(0.016f); }
    TutorialDialog* Tutorial() const { return app->Tutorial(); }
    // The key goes straight to the dialog and not through the window, so the tour has to be open
    // when this is called.
    void Press(Keys key)
    {
        KeyEventArgs e(key, ModifierKeys::None, false, 0);
        Tutorial()->SendKeyDown(e);
    }
};

TEST_F(GreetingTest, TheTourOpensOnTheThirdQuietTickAndOnlyOnce)
{
    Start();
    Tick();
    Tick();
    // Two ticks are not enough; the dialog may appear on the third and no sooner.
    EXPECT_EQ(Tutorial(), nullptr);
    Tick();
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(scene.window.TopDialog(), Tutorial());
    TutorialDialog* first = Tutorial();
    // Comparing the pointer after five more ticks shows that the tour was neither closed nor
    // replaced by a second dialog.
    for (int i = 0; i < 5; i++)
        Tick();
    EXPECT_EQ(Tutorial(), first);
}

TEST_F(GreetingTest, PagesButtonsAndKeysOfTheTour)
{
    WarningCounter counter;
    ILogOutput* previous = Log::LogOutput();
    // The counter is installed only around the constructor, so just the messages of building the
    // dialog are counted. The previous output goes back before the counter leaves scope, because
    // the log keeps a pointer to it.
    Log::SetLogOutput(&counter, LogSeverity::Info);
    TutorialDialog dialog(scene.window);
    Log::SetLogOutput(previous, LogSeverity::Info);
    EXPECT_EQ(counter.warnings, 0) << "a page without its animation shows an empty image, quietly";
    EXPECT_FALSE(dialog.AcceptButton()->Visible()) << "no way back from the first page";
    EXPECT_EQ(dialog.CancelButtonText(), TutorialDialog::NextLabel.Value());
    EXPECT_EQ(dialog.MessageLabel().Text(), TutorialDialog::TutorialMessages[0].Value());
    // The text has to take up two lines or more. A label without lines counts as height 0, which
    // fails the check whatever its real height.
    EXPECT_GE(dialog.MessageLabel().Lines().size() > 0 ? dialog.MessageLabel().Height() : 0,
              2 * dialog.MessageLabel().GetFont()->LineHeight());
    EXPECT_EQ(dialog.Image().Width(), 960);
    EXPECT_EQ(dialog.Width(), dialog.Image().Left() + 960 + dialog.Margin());

    dialog.NextPage();
    EXPECT_TRUE(dialog.AcceptButton()->Visible());
    EXPECT_EQ(dialog.AcceptButtonText(), TutorialDialog::PrevLabel.Value());
    dialog.PrevPage();
    EXPECT_EQ(dialog.PageIndex(), 0);
    // A page past the end is clamped to the last one: 42 becomes 9, the last index, where the
    // cancel button closes the tour and no longer leads on.
    dialog.SetPage(42);
    EXPECT_EQ(dialog.PageIndex(), 9);
    EXPECT_EQ(dialog.CancelButtonText(), TutorialDialog::CloseLabel.Value());
}

TEST_F(GreetingTest, LeavingTheLastPageClosesWithOkOnlyWhenTicked)
{
    // Both passes run a full start. The reset of the controller at the end makes the second pass
    // count its three quiet ticks from the beginning.
    for (const bool ticked : {false, true}) {
        Start();
        Settings::ShowTutorial = true;
        for (int i = 0; i < 3; i++)
            Tick();
        ASSERT_NE(Tutorial(), nullptr);
        scene.SettleTransitions();
        Tutorial()->SetPage(9);
        Tutorial()->DontShowCheckBox().SetChecked(ticked);
        Press(Keys::Enter);
        EXPECT_EQ(scene.window.TopDialog(), Tutorial()) << "Enter does not close the tour";
        Press(Keys::Escape);
        scene.SettleTransitions();
        EXPECT_EQ(scene.window.TopDialog(), nullptr);
        // Unticked, the setting stays true; ticked, it turns false.
        EXPECT_EQ(Settings::ShowTutorial, !ticked) << "an unticked close brings the tour back next time";
        app.reset();
    }
}

// A run that knows no version of its own (as here) finds nothing newer.
TEST_F(GreetingTest, ACheckWithoutARunningVersionShowsNoNewReleaseAndTheWhatIsNewNoticeCountsDown)
{
    // This tag and its Linux file would count as newer for a run that knew its version, so the
    // missing tag in the toast below comes from the unknown version and not from the answer.
    LocalHttpServer server(200, R"({"tag_name":"v99.1.0","assets":[{"name":"ostra-linux.tgz"}]})");
    setenv("OSTRA_RELEASE_URL", server.Url().c_str(), 1);
    Settings::ShowTutorial = false;
    Settings::NewVersionCounter = 1;
    Start();
    app->CheckForNewRelease();
    const auto until = std::chrono::steady_clock::now() + 10s;
    // The answer arrives while the test keeps ticking, so the loop runs until a tick has moved the
    // counter. The 10 seconds only keep a failing test from hanging.
    while (Settings::NewVersionCounter == 1 && std::chrono::steady_clock::now() < until) {
        Tick();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Settings::NewVersionCounter, 0);
    ASSERT_TRUE(scene.root.GetToast().Visible());
    EXPECT_EQ(scene.root.GetToast().Text().find("99.1"), std::string::npos);
}

TEST_F(GreetingTest, WithoutANewerReleaseTheWhatIsNewNoticeCountsDown)
{
    // A 503 makes the check end without a release, and the notice still has to appear and take the
    // counter from 3 to 2.
    LocalHttpServer server(503, "");
    setenv("OSTRA_RELEASE_URL", server.Url().c_str(), 1);
    Settings::ShowTutorial = false;
    Settings::NewVersionCounter = 3;
    Start();
    app->CheckForNewRelease();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (Settings::NewVersionCounter == 3 && std::chrono::steady_clock::now() < until) {
        Tick();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(Settings::NewVersionCounter, 2);
    ASSERT_TRUE(scene.root.GetToast().Visible());
    EXPECT_NE(scene.root.GetToast().Text().find("Welcome"), std::string::npos);
    // Further ticks in the same run must not take the counter on to 1.
    for (int i = 0; i < 5; i++)
        Tick();
    EXPECT_EQ(Settings::NewVersionCounter, 2) << "once per start";
}

} // namespace
} // namespace ostra::testing
