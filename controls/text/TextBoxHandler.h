/*
 * Holds the editing state and exposes the operations that owners forward their input to. The
 * caret, selection and length limit are all counted in code units of one string, and the helpers
 * translate between those indexes and pixels. Setters for visual state go through SetAndMarkDirty,
 * which notifies the owner on a real change. The owner must supply a rectangle for layout, pass
 * focus changes on, and call Tick for the blink to advance.
 */
#pragma once
// The single-line text editing engine behind every text entry: text in
// UTF-16 code units, caret, selection, horizontal scroll, undo and the caret
// blink. It draws into its owner's command list inside a rectangle the owner
// gives in its own coordinates; the owner forwards input to it.
#include <string>
#include <vector>

#include "controls/events/CharEventArgs.h"
#include "controls/events/KeyEventArgs.h"
#include "model/base/Event.h"
#include "platform/os/Clipboard.h"
#include "render/Cursors.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"
#include "render/window/ControlContext.h"

namespace ostra {

class CommandList;
class Font;
class StringFormatter;

class TextBoxHandler {
public:
    // A full snapshot with its own copy of the text, so restoring one does not depend on the
    // entries around it.
    struct TextBoxState {
        int selStart;
        int selLen;
        int caretIndex;
        std::u16string text;
    };
    using TextChangedDelegate = Event<TextBoxHandler*>;
    using MarkDirtyDelegate = Event<TextBoxHandler*>;

    TextBoxHandler(const ControlContext& ctx, const std::string& txt, int maxLen);

    // The clipboard text every handler copies to and pastes from; the
    // program's default reaches the system clipboard, tests set their own.
    static os::ClipboardText& Clipboard();

    TextChangedDelegate TextChanged;
    MarkDirtyDelegate MarkDirty;

    std::string Text() const;
    void SetText(const std::string& value);
    // CaretIndex and SelectionStart index into this string; they do not fit the bytes of Text()
    // once it holds non-ASCII characters.
    const std::u16string& Units() const { return text; }
    Color TextColor() const { return color; }
    void SetTextColor(Color value) { SetAndMarkDirty(color, value); }
    bool Monospace() const { return monospace; }
    void SetMonospace(bool value) { SetAndMarkDirty(monospace, value); }
    bool Focused() const { return focused; }
    // Inside the class this name hides the type of the same name, which is why the type is written
    // with its namespace here.
    const ostra::Rectangle& Rectangle() const { return rectangle; }
    int CaretIndex() const { return caretIndex; }
    int SelectionStart() const { return selectionStart; }
    int SelectionLength() const { return selectionLength; }
    int ScrollX() const { return scrollX; }
    bool CaretBlink() const { return caretBlink; }
    int UndoRedoIndex() const { return undoRedoIndex; }

    void SetFormatter(const StringFormatter* value, float min, float max);
    void SetCentered();
    void DisableUndoRedo();
    void SetRectangle(int x, int y, int sx, int sy);

    void PointerDown(Point p);
    void PointerMove(Point p);
    void PointerUp(Point p);
    void MouseDoubleClick(Point p);
    void KeyDown(KeyEventArgs& e);
    void Char(CharEventArgs& e);
    // Owners pass their tab flag as selectAll, so tabbing in selects everything while a click
    // keeps the caret where it was placed.
    void GiveFocus(bool selectAll);
    void RemoveFocus() { focused = false; }
    void InsertText(std::u16string str);
    void InsertText(const std::string& str);
    void Tick(float delta);
    void GetCursor(Point p, CursorHandle& cursor) const;
    // The override is shown in place of the text while the handler is unfocused; it is read during
    // the call and not kept.
    void Render(CommandList& c, bool enabled, const std::string* overrideText = nullptr);
    bool TryParseValue(float& val) const;

    void SelectAll();
    void ClearSelection();
    // A negative length becomes 0, but start is not checked, so it must lie within the text.
    void SetSelection(int start, int length);
    bool DeleteSelection();
    std::u16string RemoveStringRange(int start, int length) const;
    void SaveUndoRedoState();
    void RestoreUndoRedoState(const TextBoxState& state);
    void Undo();
    void Redo();
    void UpdateScrollParams();
    void EnsureCaretVisible();
    int CharToPixel(int c) const;
    int PixelToChar(int x) const;
    int FindWordStart(int c, int dir) const;
    void FilterString(std::u16string& s) const;
    void UpdateCaretBlink();
    void ResetCaretBlink();
    void SendTextChanged();
    void SendMarkDirty();

private:
    template <typename T>
    bool SetAndMarkDirty(T& target, T value)
    {
        // An equal value raises nothing, which avoids needless repaints. The new value is stored
        // before the event, so listeners already see it.
        if (target == value)
            return false;
        target = value;
        SendMarkDirty();
        return true;
    }
    const Font* GetFont() const;
    int MeasureUnits(int count) const;
    size_t CodePointCount() const;
    int TextWidth() const { return MeasureUnits(int(text.size())); }
    int ClampScroll(int value) const;
    void MoveCaretByKey(Keys key, ModifierKeys mods);
    void ExtendSelection(int oldCaret, int newCaret);
    void CopySelection() const;
    void RemoveAtCaret();

    std::u16string text;
    // Zero or less means no limit.
    int maxLength;
    bool focused = false;
    Color color;
    int scrollX = 0;
    // These limits depend on the text width and the rectangle; UpdateScrollParams recomputes them
    // and brings scrollX back into range.
    int minScrollX = 0;
    int maxScrollX = 0;
    bool centered = false;
    bool monospace = false;
    int selectionStart = 0;
    // Zero means no selection, whatever selectionStart holds.
    int selectionLength = 0;
    int mouseSelectionChar = 0;
    bool mouseSelecting = false;
    ostra::Rectangle rectangle;
    const ControlContext* context;
    // Stays between 0 and the size of text, both included; at the size it stands after the last
    // unit.
    int caretIndex = 0;
    int caretMarginY;
    bool caretBlink = true;
    float caretBlinkTime = 0.0f;
    float numberMin = 0.0f;
    float numberMax = 0.0f;
    const StringFormatter* formatter = nullptr;
    bool undoRedoEnabled = true;
    // The number of saved states before the current position, and so the slot the next save writes
    // to.
    int undoRedoIndex = 0;
    std::vector<TextBoxState> undoRedo;
};

} // namespace ostra
