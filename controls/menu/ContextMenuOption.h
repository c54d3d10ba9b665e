/*
 * Holds the data of one menu entry: what is displayed, what runs on activation and how its check
 * mark is obtained. The check mark is a function rather than a stored value, so the entry has no
 * copy that could go stale. Separator and flag values are bit sets kept in plain int enums.
 */
#pragma once
// One entry of a context menu and the menu's option bits.
#include <functional>
#include <string>

namespace ostra {

enum class ContextMenuCheckState : int { None = 0, Unchecked = 1, Checked = 2, Radio = 3 };

// The low two bits choose the sides and 128 adds the mobile flag, so 131 is 128 | 1 | 2. Test with
// masks: comparing 129 to SeparatorBefore fails although its bit is set.
enum ContextMenuSeparator : int {
    SeparatorNone = 0,
    SeparatorBefore = 1,
    SeparatorAfter = 2,
    SeparatorBeforeAndAfter = 3,
    SeparatorMobileFlag = 128,
    SeparatorMobileBefore = 129,
    SeparatorMobileAfter = 130,
    SeparatorMobileBeforeAndAfter = 131,
};

enum ContextMenuFlags : int {
    ContextMenuNone = 0,
    ContextMenuNoVibration = 1,
    ContextMenuDontCloseOnClick = 2,
    ContextMenuIgnoreFirstClickOutside = 4,
    ContextMenuAllowCaptureOperations = 8,
};

struct ContextMenuOption {
    ContextMenuOption(std::string img, std::string text, std::function<void()> callback,
                      ContextMenuSeparator separator = SeparatorNone)
        : Image(std::move(img)), Text(std::move(text)), Callback(std::move(callback)), Separator(separator)
    {
    }
    ContextMenuOption(std::string img, std::string text, std::string tooltip, std::function<void()> callback,
                      ContextMenuSeparator separator = SeparatorNone)
        : Image(std::move(img)), Text(std::move(text)), ToolTip(std::move(tooltip)), Callback(std::move(callback)),
          Separator(separator)
    {
    }
    // The first string is the text here, not the image, and Image stays empty. A callable as
    // fourth argument selects this overload; a separator there selects the first one.
    ContextMenuOption(std::string text, std::string tooltip, std::function<void()> callback,
                      std::function<ContextMenuCheckState()> checkState,
                      ContextMenuSeparator separator = SeparatorNone)
        : Text(std::move(text)), ToolTip(std::move(tooltip)), CheckState(std::move(checkState)),
          Callback(std::move(callback)), Separator(separator)
    {
    }

    // Calls CheckState on each use, so the answer can change between calls. Radio and None both
    // give false, as does an entry without the function.
    bool IsCheckBox() const
    {
        if (!CheckState)
            return false;
        const ContextMenuCheckState state = CheckState();
        return state == ContextMenuCheckState::Unchecked || state == ContextMenuCheckState::Checked;
    }

    std::string Image;
    std::string Text;
    std::string Description;
    std::string ToolTip;
    std::function<ContextMenuCheckState()> CheckState;
    std::function<void()> Callback;
    ContextMenuSeparator Separator = SeparatorNone;
};

} // namespace ostra
