#pragma once
// The keys of a parameter control while its value is being typed: Enter
// accepts, Escape discards, both end the typing and leave the focus; every
// other key goes to the editor. Characters go to the editor alone.
#include "controls/events/CharEventArgs.h"
#include "controls/events/KeyEventArgs.h"
#include "controls/text/TextBoxHandler.h"

namespace ostra {

template <typename TypingControl>
void RouteTypingKey(TypingControl& control, TextBoxHandler& editor, KeyEventArgs& e)
{
    if (!editor.Focused())
        return;
    const Keys key = e.Key();
    if (key == Keys::Escape || key == Keys::Enter || key == Keys::KeypadEnter) {
        control.StopEditText(key != Keys::Escape);
        control.ClearKeyboardFocus();
        e.MarkHandled();
        return;
    }
    editor.KeyDown(e);
}

inline void RouteTypingChar(TextBoxHandler& editor, CharEventArgs& e)
{
    if (editor.Focused())
        editor.Char(e);
}

} // namespace ostra
