/*
 * Asks the user through the first means available: an installed layer, the dialog script, a zenity
 * window, or finally a line on standard error with a default answer. For zenity, ZenityArguments
 * decides which button takes which role and ZenityAnswer turns the exit status and output back
 * into a result, so a change to one needs a matching change to the other. The installed layer is
 * shared state behind a mutex.
 */
#include "platform/os/MessageBox.h"

#include <cstdlib>
#include <iostream>
#include <mutex>

#include "platform/os/DialogScript.h"
#include "platform/os/ProcessLauncher.h"

namespace ostra::os {

namespace {

constexpr const char* kYesLabel = "Yes";
// This label is both the text given to the extra button and the text ZenityAnswer looks for in the
// output, so both uses must share it.
constexpr const char* kNoLabel = "No";
constexpr const char* kCancelLabel = "Cancel";

std::mutex& LayerMutex()
{
    static std::mutex mutex;
    return mutex;
}

MessageBoxLayer& InstalledLayer()
{
    static MessageBoxLayer layer;
    return layer;
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so an empty DISPLAY does not suggest a
    // display.
    return value && *value;
}

DialogResult PrintToStandardError(const MessageBoxRequest& request)
{
    std::cerr << request.title << ": " << request.text << std::endl;
    return DefaultAnswer(request.buttons);
}

DialogResult ShowDesktopMessageBox(const MessageBoxRequest& request)
{
    if (!HasDisplay() || !FindProgramOnPath("zenity"))
        return PrintToStandardError(request);
    ProgramResult result = RunProgram(ZenityArguments(request), true);
    // Being found on the path does not guarantee a start, so this case falls back to standard
    // error as well.
    if (!result.started)
        return PrintToStandardError(request);
    return ZenityAnswer(request.buttons, result.exitStatus, result.output);
}

} // namespace

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

void SetMessageBoxLayer(MessageBoxLayer layer)
{
    std::lock_guard lock(LayerMutex());
    InstalledLayer() = std::move(layer);
}

DialogResult ShowMessageBox(const MessageBoxRequest& request)
{
    MessageBoxLayer layer;
    {
        // The layer is copied under the lock and called after its release. A layer may thus open
        // another message box or install a new layer without deadlocking on this non-recursive
        // mutex, and a slow answer does not block other threads.
        std::lock_guard lock(LayerMutex());
        layer = InstalledLayer();
    }
    if (layer)
        return layer(request);
    if (DialogScript* script = DialogScript::FromEnvironment())
        return script->AnswerMessageBox(request);
    return ShowDesktopMessageBox(request);
}

// Gives the answer used when nobody can be asked: the declining choice where there is one, so a
// question is never taken as confirmed.
DialogResult DefaultAnswer(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::YesNo:
        return DialogResult::No;
    case MessageBoxButtons::YesNoCancel:
        return DialogResult::Cancel;
    case MessageBoxButtons::OK:
        break;
    }
    return DialogResult::OK;
}

std::vector<std::string> ZenityArguments(const MessageBoxRequest& request)
{
    std::vector<std::string> arguments{"zenity"};
    if (request.buttons == MessageBoxButtons::OK) {
        arguments.push_back(request.errorIcon ? "--error" : "--info");
    } else {
        arguments.push_back("--question");
        if (request.errorIcon)
            arguments.push_back("--icon-name=dialog-error");
        arguments.push_back(std::string("--ok-label=") + kYesLabel);
        // With a third choice, closing the dialog must not mean "No": the
        // cancel slot is Cancel and No becomes the extra button.
        if (request.buttons == MessageBoxButtons::YesNoCancel) {
            arguments.push_back(std::string("--cancel-label=") + kCancelLabel);
            arguments.push_back(std::string("--extra-button=") + kNoLabel);
        } else {
            arguments.push_back(std::string("--cancel-label=") + kNoLabel);
        }
    }
    // Without this, characters such as < and & in the text would be read as Pango markup instead
    // of being shown as they are.
    arguments.push_back("--no-markup");
    // An owner id of 0 means there is no window to attach to, and the dialog is then not modal.
    if (request.ownerWindowId != 0) {
        arguments.push_back("--attach=" + std::to_string(request.ownerWindowId));
        arguments.push_back("--modal");
    }
    arguments.push_back("--title=" + request.title);
    arguments.push_back("--text=" + request.text);
    return arguments;
}

DialogResult ZenityAnswer(MessageBoxButtons buttons, int exitStatus, const std::string& output)
{
    // With a single button, closing the window or an error status makes no difference to the
    // answer.
    if (buttons == MessageBoxButtons::OK)
        return DialogResult::OK;
    if (exitStatus == 0)
        return DialogResult::Yes;
    // No and Cancel both end with a nonzero status here, but zenity prints the label of a pressed
    // extra button. Status 1 with "No\n" therefore means No, while status 1 with empty output
    // means Cancel. Only the first line is compared, and output without a line end is taken whole.
    if (buttons == MessageBoxButtons::YesNoCancel) {
        std::string label = output.substr(0, output.find('\n'));
        return label == kNoLabel ? DialogResult::No : DialogResult::Cancel;
    }
    // With two choices, a nonzero status, which includes closing the window, means No.
    return DialogResult::No;
}

} // namespace ostra::os
