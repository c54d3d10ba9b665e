/*
 * A script file with one answer per line stands in for the user of system dialogs. Message boxes
 * and file dialogs draw from the same list, so the order of the requests below must match the
 * order of the lines. Each answer is either a button word or a path, and a request made after the
 * last line is treated as cancelled. The log entry written for a request names its kind and title.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/os/DialogScript.h"

namespace ostra::os {
namespace {

TEST(DialogScriptTest, EachRequestTakesTheNextLineAndAnExhaustedScriptCancels)
{
    const auto path = std::filesystem::temp_directory_path() / "ostra-dialog-script.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadLines opens it. The first line ends in \r\n to check that the carriage return is not
    // taken as part of the word.
    std::ofstream(path) << "yes\r\n/tmp/a.osp\nno\nok\n/tmp/b.wav\ncancel\nmaybe\n";
    DialogScript script(DialogScript::ReadLines(path.string()));
    // The lines are already in memory, so the script keeps working without its file.
    std::filesystem::remove(path);

    MessageBoxRequest question{.text = "Save changes?", .title = "Confirm", .buttons = MessageBoxButtons::YesNoCancel};
    EXPECT_EQ(script.AnswerMessageBox(question), DialogResult::Yes);
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Info), "system dialog: message Confirm");
    EXPECT_EQ(script.AnswerFileDialog(false, "Open File"), std::vector<std::string>{"/tmp/a.osp"});
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Info), "system dialog: open Open File");
    EXPECT_EQ(script.AnswerMessageBox(question), DialogResult::No);
    // The answer is not checked against the buttons offered: the box has Yes, No and Cancel, yet
    // the word ok still gives OK.
    EXPECT_EQ(script.AnswerMessageBox(question), DialogResult::OK);
    EXPECT_EQ(script.AnswerFileDialog(true, "Export"), std::vector<std::string>{"/tmp/b.wav"});
    EXPECT_EQ(Log::GetLastMessage(LogSeverity::Info), "system dialog: save Export");
    EXPECT_EQ(script.AnswerFileDialog(true, "Save Project"), std::nullopt);
    EXPECT_EQ(script.AnswerMessageBox(question), DialogResult::Cancel) << "an unknown word cancels";
    EXPECT_EQ(script.AnswerMessageBox(question), DialogResult::Cancel) << "the script ran out";
    EXPECT_EQ(script.AnswerFileDialog(false, "Open File"), std::nullopt);
}

} // namespace
} // namespace ostra::os
