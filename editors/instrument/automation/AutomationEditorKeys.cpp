// Keys of the automation editor: Escape clears the selection wherever the
// keys go; the others act only while this is the keyboard-focus editor.
#include "controls/events/KeyEventArgs.h"
#include "editors/frame/EditorUtils.h"
#include "editors/frame/ShortcutMatch.h"
#include "editors/instrument/automation/AutomationEditor.h"
#include "platform/input/Keys.h"
#include "platform/settings/Settings.h"

namespace ostra {

// An event marked as handled earlier is left alone, and each branch that acts marks it in turn.
// The arrow branch consumes a key only when it yields a step, so with vertices selected the other
// keys still reach the shortcuts.
void AutomationEditor::OnKeyDown(KeyEventArgs& e)
{
    if (e.Handled())
        return;
    if (e.Key() == Keys::Escape) {
        ClearSelection();
        e.MarkHandled();
        return;
    }
    if (!IsKeyboardFocusEditor())
        return;
    if (!selectedVertices.Empty()) {
        const int dx = e.Key() == Keys::Right ? 1 : e.Key() == Keys::Left ? -1 : 0;
        const int dy = e.Key() == Keys::Up ? 1 : e.Key() == Keys::Down ? -1 : 0;
        if (dx != 0 || dy != 0) {
            MoveVertices(dx, dy);
            e.MarkHandled();
            return;
        }
    }
    // The first match takes the key, so a combination bound twice runs only the earlier command.
    // An unset shortcut is skipped before it is dereferenced. Preset 0 is a valid match, which is
    // why the last test is for zero or more.
    if (Settings::SelectAllShortcut && ShortcutMatches(*Settings::SelectAllShortcut, e)) {
        SelectAll();
        e.MarkHandled();
    } else if (Settings::SnapBeatToggleShortcut && ShortcutMatches(*Settings::SnapBeatToggleShortcut, e)) {
        SetSnapTickEnabled(!snapTickEnabled);
        e.MarkHandled();
    } else if (const int32_t preset = EditorUtils::MatchesSnapPresetShortcut(e); preset >= 0) {
        SetSnapPresetIndex(preset);
        e.MarkHandled();
    }
}

} // namespace ostra
