/*
 * Supplies scripted answers in place of real system dialogs. FromEnvironment loads the script once
 * per process, and message boxes and file dialogs then draw from the same sequence of lines, so
 * the answers must stand in the order in which the dialogs appear.
 */
#include "platform/os/DialogScript.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/log/Log.h"

namespace ostra::os {
namespace {

std::mutex& ScriptMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::vector<std::string> DialogScript::ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // A file with Windows line ends would otherwise give "yes\r", which matches no answer and
        // would cancel the dialog.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines are kept: each one uses up a turn and cancels its dialog.
        lines.push_back(line);
    }
    // A complete read ends at end of file. A file that could not be opened never gets there, so it
    // is logged and gives no lines.
    if (!in.eof())
        Log::LogMessage(LogSeverity::Warning, "Cannot read the dialog script " + path);
    return lines;
}

DialogScript* DialogScript::FromEnvironment()
{
    // The static is initialised once, even with several threads, and a null result is remembered
    // too, so later changes to the variable have no effect.
    static const std::unique_ptr<DialogScript> script = []() -> std::unique_ptr<DialogScript> {
        const char* path = std::getenv(VariableName);
        if (!path || !*path)
            return nullptr;
        return std::make_unique<DialogScript>(ReadLines(path));
    }();
    return script.get();
}

std::string DialogScript::NextLine(const char* kind, const std::string& title)
{
    Log::LogMessage(LogSeverity::Info, std::string("system dialog: ") + kind + " " + title);
    std::lock_guard lock(ScriptMutex());
    // The lock covers reading and advancing the position, so two threads cannot take the same
    // line.
    return next < lines.size() ? lines[next++] : std::string("cancel");
}

DialogResult DialogScript::AnswerMessageBox(const MessageBoxRequest& request)
{
    const std::string answer = NextLine("message", request.title);
    if (answer == "yes")
        return DialogResult::Yes;
    if (answer == "no")
        return DialogResult::No;
    if (answer == "ok")
        return DialogResult::OK;
    // Unknown text also ends here, and the match is case-sensitive: "Yes" cancels.
    return DialogResult::Cancel;
}

std::optional<std::vector<std::string>> DialogScript::AnswerFileDialog(bool save, const std::string& title)
{
    const std::string answer = NextLine(save ? "save" : "open", title);
    if (answer.empty() || answer == "cancel")
        return std::nullopt;
    return std::vector<std::string>{answer};
}

} // namespace ostra::os
