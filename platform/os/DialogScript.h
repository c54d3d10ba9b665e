#pragma once
// Answers to the system dialogs read from a file, so that the real program
// can be driven from outside (a test under a virtual display). When the
// variable OSTRA_DIALOG_SCRIPT names a file, each message box and file
// dialog takes the next line of it: a path for a file dialog, or "yes",
// "no", "ok" or "cancel". Once the lines run out every dialog is cancelled.
#include <optional>
#include <string>
#include <vector>

#include "platform/os/MessageBox.h"

namespace ostra::os {

class DialogScript {
public:
    static constexpr const char* VariableName = "OSTRA_DIALOG_SCRIPT";

    explicit DialogScript(std::vector<std::string> lines) : lines(std::move(lines)) {}
    // The lines of a script file, without line ends.
    static std::vector<std::string> ReadLines(const std::string& path);

    // The script of the environment, read on first use; none when unset.
    static DialogScript* FromEnvironment();

    DialogResult AnswerMessageBox(const MessageBoxRequest& request);
    // The chosen paths, or none for "cancel" and for an exhausted script.
    std::optional<std::vector<std::string>> AnswerFileDialog(bool save, const std::string& title);

private:
    std::string NextLine(const char* kind, const std::string& title);

    std::vector<std::string> lines;
    size_t next = 0;
};

} // namespace ostra::os
