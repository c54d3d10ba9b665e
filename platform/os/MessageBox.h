#pragma once
// Modal message boxes. On the desktop they are the desktop's own dialogs shown
// through zenity; without zenity or without a display the text goes to
// standard error and the caller gets the safe default answer. Tests replace
// the whole layer with a scripted one.
#include <functional>
#include <string>
#include <vector>

namespace ostra {

// The values are those of the Windows message-box results, which callers and
// stored state may rely on.
enum class DialogResult : int { None = 0, OK = 1, Cancel = 2, Yes = 6, No = 7 };

enum class MessageBoxButtons : int { OK = 0, YesNoCancel = 3, YesNo = 4 };

struct MessageBoxRequest {
    std::string text;
    std::string title;
    MessageBoxButtons buttons = MessageBoxButtons::OK;
    bool errorIcon = false;
    bool taskModal = false;
    unsigned long ownerWindowId = 0; // native X11 window, 0 when there is no owner
};

namespace os {

using MessageBoxLayer = std::function<DialogResult(const MessageBoxRequest&)>;

// Replaces the dialog layer; an empty function restores the desktop one.
void SetMessageBoxLayer(MessageBoxLayer layer);
DialogResult ShowMessageBox(const MessageBoxRequest& request);

// The answer a box gives when nobody can answer it: OK for a plain message,
// No for a yes/no question and Cancel when cancelling is offered, so that an
// unattended run never confirms anything.
DialogResult DefaultAnswer(MessageBoxButtons buttons);

// The zenity argument vector for a request (the program name first).
std::vector<std::string> ZenityArguments(const MessageBoxRequest& request);

// Reads zenity's exit status and printed extra-button label as an answer.
DialogResult ZenityAnswer(MessageBoxButtons buttons, int exitStatus, const std::string& output);

bool HasDisplay();

} // namespace os
} // namespace ostra
