/*
 * Checks message boxes at three levels. The fixture installs a layer that stores each
 * MessageBoxRequest and returns a preset answer, which shows what Platform::MessageBox and its
 * async form pass on. The Zenity tests need no window: they check the command line built from a
 * request, and the answer worked out from exit status and printed text. The last test removes the
 * display variables and expects the text on standard error with an answer that agrees to nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Platform.h"
#include "platform/os/MessageBox.h"
#include "platform/PlatformTestEnvironment.h"

using ostra::DialogResult;
using ostra::MessageBoxButtons;
using ostra::MessageBoxRequest;
using ostra::Platform;
using ostra::os::ZenityAnswer;
using ostra::os::ZenityArguments;

namespace {

// Compares whole arguments, so "--text=--question" does not count as "--question". The test for
// option-like text depends on this.
bool Contains(const std::vector<std::string>& arguments, const std::string& argument)
{
    return std::find(arguments.begin(), arguments.end(), argument) != arguments.end();
}

// The icon flag is set by hand here. Deriving it from the title is the work of
// Platform::MessageBox, which the Zenity tests bypass.
MessageBoxRequest Request(MessageBoxButtons buttons, const std::string& title = "Title", bool errorIcon = false)
{
    MessageBoxRequest request;
    request.text = "Text";
    request.title = title;
    request.buttons = buttons;
    request.errorIcon = errorIcon;
    return request;
}

// Shows every box through a script that records the requests.
class PlatformMessageBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The answer is read when a box is shown, not when the layer is installed, so a test can
        // still change it after SetUp.
        ostra::os::SetMessageBoxLayer([this](const MessageBoxRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // The layer holds a pointer to this fixture and would outlive it, so it has to be removed
    // before the fixture is destroyed.
    void TearDown() override { ostra::os::SetMessageBoxLayer(nullptr); }

    std::vector<MessageBoxRequest> requests;
    DialogResult answer = DialogResult::Yes;
};

} // namespace

TEST_F(PlatformMessageBox, ErrorIconFollowsTheTitle)
{
    // The word is looked for anywhere in the title and without regard to case, so "Fatal ERROR"
    // and "Errors found" both count.
    const std::pair<const char*, bool> cases[] = {
        {"Error", true}, {"Fatal ERROR", true}, {"Errors found", true}, {"Warning", false}, {"", false}};
    for (auto [title, errorIcon] : cases) {
        Platform::MessageBox(nullptr, "Text", title, MessageBoxButtons::OK);
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().errorIcon, errorIcon) << title;
    }
}

TEST_F(PlatformMessageBox, BoxWithoutOwnerIsTaskModalAndGivesTheAnswerBack)
{
    // Differs from the fixture's preset Yes, so the result must have come through the layer during
    // this test.
    answer = DialogResult::No;
    EXPECT_EQ(Platform::MessageBox(nullptr, "Save changes?", "Question", MessageBoxButtons::YesNoCancel),
              DialogResult::No);
    ASSERT_EQ(requests.size(), 1u);
    // Without an owner there is no window to block, so the request is marked task modal and
    // carries window id 0.
    EXPECT_TRUE(requests[0].taskModal);
    EXPECT_EQ(requests[0].ownerWindowId, 0u);
    EXPECT_EQ(requests[0].text, "Save changes?");
    EXPECT_EQ(requests[0].buttons, MessageBoxButtons::YesNoCancel);
}

TEST_F(PlatformMessageBox, AsyncBoxAnswersBeforeItReturns)
{
    answer = DialogResult::Cancel;
    // Starts with a value the layer does not return here, so a callback that was not run would
    // show. Capturing the local by reference works because the callback runs before the call
    // returns.
    DialogResult received = DialogResult::None;
    Platform::MessageBoxAsync(nullptr, "Text", "Title", MessageBoxButtons::YesNoCancel,
                              [&](DialogResult result) { received = result; });
    EXPECT_EQ(received, DialogResult::Cancel);
    // A null callback is accepted, and the box is still shown, which makes two requests.
    Platform::MessageBoxAsync(nullptr, "Text", "Title", MessageBoxButtons::OK, nullptr);
    EXPECT_EQ(requests.size(), 2u);
}

TEST(PlatformMessageBoxZenity, ArgumentsChooseTheDialogKindAndButtons)
{
    auto info = ZenityArguments(Request(MessageBoxButtons::OK));
    EXPECT_EQ(info[0], "zenity");
    EXPECT_TRUE(Contains(info, "--info"));
    EXPECT_TRUE(Contains(ZenityArguments(Request(MessageBoxButtons::OK, "Error", true)), "--error"));

    auto yesNo = ZenityArguments(Request(MessageBoxButtons::YesNo));
    EXPECT_TRUE(Contains(yesNo, "--question"));
    EXPECT_TRUE(Contains(yesNo, "--ok-label=Yes"));
    EXPECT_TRUE(Contains(yesNo, "--cancel-label=No"));

    // A Zenity question has two buttons of its own, so No becomes the extra one. Cancel keeps the
    // cancel slot, which also covers closing the window with Escape.
    auto yesNoCancel = ZenityArguments(Request(MessageBoxButtons::YesNoCancel));
    EXPECT_TRUE(Contains(yesNoCancel, "--ok-label=Yes"));
    EXPECT_TRUE(Contains(yesNoCancel, "--cancel-label=Cancel"));
    EXPECT_TRUE(Contains(yesNoCancel, "--extra-button=No"));

    for (const auto& arguments : {info, yesNo, yesNoCancel}) {
        // Without this option Zenity would read the text as markup, and characters such as < and &
        // in a message would not appear as written.
        EXPECT_TRUE(Contains(arguments, "--no-markup"));
        EXPECT_TRUE(Contains(arguments, "--title=Title"));
        EXPECT_TRUE(Contains(arguments, "--text=Text"));
    }
}

TEST(PlatformMessageBoxZenity, TextThatLooksLikeOptionsStaysText)
{
    MessageBoxRequest request = Request(MessageBoxButtons::OK);
    // Each value is joined to its option with an equals sign in a single argument, so leading
    // dashes in the value cannot start a new option.
    request.text = "--question <b>bold</b>";
    request.title = "--error";
    auto arguments = ZenityArguments(request);
    EXPECT_TRUE(Contains(arguments, "--text=--question <b>bold</b>"));
    EXPECT_TRUE(Contains(arguments, "--title=--error"));
    EXPECT_FALSE(Contains(arguments, "--question"));
    EXPECT_FALSE(Contains(arguments, "--error"));
}

TEST(PlatformMessageBoxZenity, ExitStatusAndPrintedLabelGiveTheAnswer)
{
    struct Case {
        MessageBoxButtons buttons;
        int exitStatus;
        const char* output;
        DialogResult expected;
    };
    // Status 0 is the OK button, which carries the label Yes in questions. Status 1 can mean the
    // cancel button or the extra button, and the printed label tells them apart: "No\n" gives No,
    // empty output gives Cancel. Unexpected statuses fall to the refusing side, so -1 gives No and
    // 5 gives Cancel. A plain OK box has one possible answer whatever the status.
    const Case cases[] = {
        {MessageBoxButtons::OK, 0, "", DialogResult::OK},
        {MessageBoxButtons::OK, 1, "", DialogResult::OK},
        {MessageBoxButtons::YesNo, 0, "", DialogResult::Yes},
        {MessageBoxButtons::YesNo, 1, "", DialogResult::No},
        {MessageBoxButtons::YesNo, -1, "", DialogResult::No},
        {MessageBoxButtons::YesNoCancel, 0, "", DialogResult::Yes},
        {MessageBoxButtons::YesNoCancel, 1, "No\n", DialogResult::No},
        {MessageBoxButtons::YesNoCancel, 1, "", DialogResult::Cancel}, // closed with Escape
        {MessageBoxButtons::YesNoCancel, 5, "", DialogResult::Cancel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZenityAnswer(c.buttons, c.exitStatus, c.output), c.expected)
            << static_cast<int>(c.buttons) << " " << c.exitStatus << " '" << c.output << "'";
}

TEST(PlatformMessageBoxFallback, WithoutDisplayTextGoesToStandardErrorAndTheSafeAnswerComesBack)
{
    ostra::testing::ScopedEnvironment environment;
    // Both have to go, since either an X11 or a Wayland display would count as a place to show a
    // window.
    environment.Unset("DISPLAY").Unset("WAYLAND_DISPLAY");
    const std::pair<MessageBoxButtons, DialogResult> cases[] = {{MessageBoxButtons::OK, DialogResult::OK},
                                                                {MessageBoxButtons::YesNo, DialogResult::No},
                                                                {MessageBoxButtons::YesNoCancel, DialogResult::Cancel}};
    for (auto [buttons, expected] : cases) {
        ::testing::internal::CaptureStderr();
        DialogResult result = Platform::MessageBox(nullptr, "Something happened.", "Error", buttons);
        // Ends the capture within the round, because googletest allows one standard error capture
        // at a time.
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, expected);
        EXPECT_NE(printed.find("Error"), std::string::npos);
        EXPECT_NE(printed.find("Something happened."), std::string::npos);
    }
}
