/*
 * Turns forwarded key, character and pointer input into changes to one UTF-16 string, its caret
 * and its selection, and reports them through TextChanged and MarkDirty. Typing and pasting meet
 * in InsertText, which filters the input, saves an undo state, replaces the selection and applies
 * the length limit. Pixel positions come from measuring prefixes of the text. UpdateScrollParams
 * derives the scroll limits from the full width and EnsureCaretVisible clamps to them, so an edit
 * runs them in that order. Render reads this state without changing it.
 */
#include "controls/text/TextBoxHandler.h"

#include <algorithm>
#include <cmath>

#include "controls/text/Utf16.h"
#include "platform/Platform.h"
#include "platform/formatters/StringFormatter.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

// Keeps a pointer to ctx, so the context must outlive the handler. The initial text is taken as
// given; the length limit and the filter act in SetText and InsertText.
TextBoxHandler::TextBoxHandler(const ControlContext& ctx, const std::string& txt, int maxLen)
    : text(Utf16::FromUtf8(txt)), maxLength(maxLen), color(Theme::LightGreyColor1), context(&ctx),
      caretMarginY(ctx.Dpi->ScaleForWindow(3))
{
}

os::ClipboardText& TextBoxHandler::Clipboard()
{
    // A function-local static gives all handlers the same clipboard object, created on first use.
    // Returning a reference is what lets a caller replace its functions.
    static os::ClipboardText clipboard{[] { return Platform::GetClipboardString(); },
                                       [](const std::string& s) { Platform::SetClipboardString(s); }, nullptr};
    return clipboard;
}

const Font* TextBoxHandler::GetFont() const { return context->Fonts->FontMedium; }

int TextBoxHandler::MeasureUnits(int count) const
{
    if (count <= 0)
        return 0;
    // Measures the prefix as a whole string instead of adding up single characters, so the result
    // follows the font's own string measurement.
    return GetFont()->MeasureString(Utf16::ToUtf8(std::u16string_view(text).substr(0, size_t(count))), monospace);
}

std::string TextBoxHandler::Text() const { return Utf16::ToUtf8(text); }

void TextBoxHandler::SetText(const std::string& value)
{
    std::u16string units = Utf16::FromUtf8(value);
    // The cut comes before the filter here, so rejected characters still count towards the limit;
    // InsertText filters first.
    if (maxLength > 0 && int(units.size()) > maxLength)
        units.resize(size_t(maxLength));
    FilterString(units);
    text = std::move(units);
    scrollX = 0;
    caretIndex = 0;
    selectionStart = 0;
    selectionLength = 0;
    // Listeners run when the text, caret and selection are already consistent, but before the
    // scroll limits are recomputed.
    SendTextChanged();
    UpdateScrollParams();
    SendMarkDirty();
}

void TextBoxHandler::SetFormatter(const StringFormatter* value, float min, float max)
{
    // The formatter is borrowed and must stay alive while set. Text already present is not
    // filtered again.
    formatter = value;
    numberMin = min;
    numberMax = max;
}

void TextBoxHandler::SetCentered()
{
    centered = true;
    UpdateScrollParams();
}

void TextBoxHandler::DisableUndoRedo()
{
    undoRedoEnabled = false;
    undoRedoIndex = 0;
    undoRedo.clear();
}

void TextBoxHandler::SetRectangle(int x, int y, int sx, int sy)
{
    rectangle = ostra::Rectangle(x, y, sx, sy);
    UpdateScrollParams();
}

// Layout ------------------------------------------------------------------

void TextBoxHandler::UpdateScrollParams()
{
    const int w = TextWidth();
    if (centered) {
        // Centred text overflows equally on both sides: a width of 150 in a rectangle of 100 gives
        // d = 25 and a scroll range of -25 to 25. At -25 the first character sits at pixel 0.
        const int d = std::max(0, w - rectangle.width) / 2;
        minScrollX = -d;
        maxScrollX = d;
    } else {
        minScrollX = 0;
        maxScrollX = std::max(0, w - rectangle.width);
    }
    scrollX = ClampScroll(scrollX);
}

int TextBoxHandler::ClampScroll(int value) const { return std::clamp(value, minScrollX, maxScrollX); }

int TextBoxHandler::CharToPixel(int c) const
{
    // The result is relative to the rectangle's left edge and may be negative or beyond its width
    // when the character is scrolled out of view.
    int x = -scrollX + MeasureUnits(c);
    if (centered)
        x += (rectangle.width - TextWidth()) / 2;
    return x;
}

// The nearest character boundary: a point on the right half of a character
// counts as after it.
int TextBoxHandler::PixelToChar(int x) const
{
    if (centered)
        x -= (rectangle.width - TextWidth()) / 2;
    // Undoes CharToPixel's shifts, leaving a distance from the start of the text that can be
    // compared with MeasureUnits.
    const int target = x + scrollX;
    if (target <= 0)
        return 0;
    const size_t codePoints = CodePointCount();
    // The search runs over code points, not code units, so the result never falls between the
    // halves of a surrogate pair. It relies on prefix widths not shrinking as the prefix grows.
    size_t lo = 0, hi = codePoints;
    // The first boundary whose pixel lies at or right of the target.
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (MeasureUnits(int(Utf16::IndexOfCodePoint(text, mid))) < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return 0;
    const int after = MeasureUnits(int(Utf16::IndexOfCodePoint(text, lo)));
    const int before = MeasureUnits(int(Utf16::IndexOfCodePoint(text, lo - 1)));
    // With boundaries at 10 and 20, a target of 14 gives 4 against 6 and picks the left one, while
    // 15 is a tie and goes right. A target past the end has a negative right-hand distance and so
    // picks the end.
    const size_t nearest = (lo <= codePoints && target - before >= after - target) ? lo : lo - 1;
    return int(Utf16::IndexOfCodePoint(text, std::min(nearest, codePoints)));
}

size_t TextBoxHandler::CodePointCount() const
{
    size_t count = 0;
    // Skips a low surrogate that follows a high one, so a pair counts once and a lone half counts
    // as one. This must agree with Utf16::IndexOfCodePoint, which PixelToChar feeds with these
    // counts.
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] >= 0xDC00 && text[i] < 0xE000 && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] < 0xDC00))
            count++;
    return count;
}

void TextBoxHandler::EnsureCaretVisible()
{
    // Scrolls by just the overshoot: in a rectangle 100 wide, a caret at pixel 130 adds 30 to
    // scrollX, subject to the limits.
    const int p = CharToPixel(caretIndex);
    if (p < 0)
        SetAndMarkDirty(scrollX, ClampScroll(scrollX + p));
    else if (p > rectangle.width)
        SetAndMarkDirty(scrollX, ClampScroll(scrollX + p - rectangle.width));
}

// Backwards, a start on white space first skips that run and then the word before it; forwards, it
// skips the rest of the word and then the space after it. In "foo bar", 6 goes back to 4 and 1
// goes forward to 4.
int TextBoxHandler::FindWordStart(int c, int dir) const
{
    const int n = int(text.size());
    if (dir <= 0) {
        if (c < n && Utf16::IsWhiteSpace(text[size_t(c)]))
            while (c > 0 && Utf16::IsWhiteSpace(text[size_t(c - 1)]))
                c--;
        while (c > 0 && !Utf16::IsWhiteSpace(text[size_t(c - 1)]))
            c--;
    } else {
        while (c < n && !Utf16::IsWhiteSpace(text[size_t(c)]))
            c++;
        while (c < n && Utf16::IsWhiteSpace(text[size_t(c)]))
            c++;
    }
    return c;
}

// Selection and editing ---------------------------------------------------

void TextBoxHandler::SelectAll()
{
    SetAndMarkDirty(selectionStart, 0);
    SetAndMarkDirty(selectionLength, int(text.size()));
    SetAndMarkDirty(caretIndex, int(text.size()));
}

void TextBoxHandler::ClearSelection()
{
    SetAndMarkDirty(selectionStart, 0);
    SetAndMarkDirty(selectionLength, 0);
}

void TextBoxHandler::SetSelection(int start, int length)
{
    SetAndMarkDirty(selectionStart, start);
    SetAndMarkDirty(selectionLength, std::max(0, length));
}

std::u16string TextBoxHandler::RemoveStringRange(int start, int length) const
{
    // The end is clamped to the text, so an overlong length removes everything from start on.
    // "abcdef" with start 2 and length 3 gives "abf".
    return text.substr(0, size_t(start)) + text.substr(size_t(std::min(int(text.size()), start + length)));
}

bool TextBoxHandler::DeleteSelection()
{
    if (selectionLength <= 0)
        return false;
    SaveUndoRedoState();
    text = RemoveStringRange(selectionStart, selectionLength);
    // A caret at the end of the selection moves back to its start: for a selection from 2 to 5 and
    // a caret at 5, 5 - 3 = 2. A caret already at the start stays.
    if (selectionStart < caretIndex)
        caretIndex = std::max(0, caretIndex - selectionLength);
    caretIndex = std::min(caretIndex, int(text.size()));
    SendTextChanged();
    ClearSelection();
    UpdateScrollParams();
    return true;
}

void TextBoxHandler::FilterString(std::u16string& s) const
{
    // Without a numeric formatter everything passes. Otherwise characters are judged one by one,
    // regardless of position: with numberMin 0 and no decimals, "-1.5" becomes "15". Whether the
    // result is a valid number is left to TryParseValue.
    if (!formatter || !formatter->Numeric())
        return;
    auto accepted = [this](char16_t c) {
        if (c >= u'0' && c <= u'9')
            return true;
        if (c == u'-')
            return numberMin < 0.0f;
        return (c == u'.' || c == u'/') && formatter->AllowDecimals();
    };
    s.erase(std::remove_if(s.begin(), s.end(), [&](char16_t c) { return !accepted(c); }), s.end());
}

void TextBoxHandler::InsertText(const std::string& str) { InsertText(Utf16::FromUtf8(str)); }

void TextBoxHandler::InsertText(std::u16string s)
{
    FilterString(s);
    // Input that was filtered away entirely must leave the selection and the undo history alone.
    if (s.empty())
        return;
    SaveUndoRedoState();
    DeleteSelection();
    // The length is checked after the selection is gone, so replaced text frees room. With a limit
    // of 10 and 8 units left, a paste of 5 keeps its first 2.
    if (maxLength > 0 && int(text.size() + s.size()) > maxLength)
        s.resize(size_t(std::max(0, maxLength - int(text.size()))));
    text.insert(size_t(caretIndex), s);
    caretIndex += int(s.size());
    UpdateScrollParams();
    EnsureCaretVisible();
    SendTextChanged();
    ClearSelection();
    SendMarkDirty();
}

// Undo --------------------------------------------------------------------

void TextBoxHandler::SaveUndoRedoState()
{
    if (!undoRedoEnabled)
        return;
    // Drops the states beyond the index, so a new edit after an undo discards the branch that was
    // undone.
    undoRedo.resize(size_t(undoRedoIndex));
    undoRedo.push_back(TextBoxState{selectionStart, selectionLength, caretIndex, text});
    undoRedoIndex++;
}

void TextBoxHandler::RestoreUndoRedoState(const TextBoxState& state)
{
    text = state.text;
    caretIndex = state.caretIndex;
    selectionStart = state.selStart;
    selectionLength = state.selLen;
    SendTextChanged();
    EnsureCaretVisible();
    SendMarkDirty();
}

void TextBoxHandler::Undo()
{
    if (!undoRedoEnabled || undoRedoIndex <= 0)
        return;
    // States are saved before their edit, so stepping back one entry lands on the text as it was
    // before that edit.
    undoRedoIndex--;
    RestoreUndoRedoState(undoRedo[size_t(undoRedoIndex)]);
}

void TextBoxHandler::Redo()
{
    if (!undoRedoEnabled || undoRedoIndex >= int(undoRedo.size()) - 1)
        return;
    undoRedoIndex++;
    RestoreUndoRedoState(undoRedo[size_t(undoRedoIndex)]);
}

// Keys --------------------------------------------------------------------

void TextBoxHandler::KeyDown(KeyEventArgs& e)
{
    // Marks every key as handled, used or not; an owner that wants a key for itself must take it
    // before forwarding.
    e.MarkHandled();
    const Keys key = e.Key();
    const bool control = e.Control();
    switch (key) {
    case Keys::Left:
    case Keys::Right:
    case Keys::Home:
    case Keys::End:
        MoveCaretByKey(key, e.Modifiers());
        return;
    case Keys::Backspace:
        // DeleteSelection returns true if it removed something, which stops the single-unit
        // deletion from running as well. Stepping the caret back first turns Backspace into a
        // deletion at the caret.
        if (!DeleteSelection() && caretIndex > 0) {
            caretIndex--;
            RemoveAtCaret();
        }
        return;
    case Keys::Delete:
        if (!DeleteSelection() && caretIndex < int(text.size()))
            RemoveAtCaret();
        return;
    default:
        break;
    }
    if (!control)
        return;
    if (key == Keys::A) {
        SelectAll();
    } else if (key == Keys::V) {
        if (Clipboard().Usable())
            if (auto pasted = Clipboard().get())
                InsertText(*pasted);
    } else if (key == Keys::C) {
        CopySelection();
    } else if (key == Keys::X) {
        // The copy must come first, because deleting clears the range it reads.
        CopySelection();
        DeleteSelection();
    } else if (key == Keys::Z) {
        Undo();
    } else if (key == Keys::Y) {
        Redo();
    }
}

void TextBoxHandler::RemoveAtCaret()
{
    // Expects a code unit at caretIndex, which both callers check. The state is saved before the
    // erase so that undo can bring the unit back.
    SaveUndoRedoState();
    text.erase(size_t(caretIndex), 1);
    SendTextChanged();
    UpdateScrollParams();
    SendMarkDirty();
}

void TextBoxHandler::CopySelection() const
{
    if (selectionLength <= 0 || !Clipboard().Usable())
        return;
    Clipboard().set(Utf16::ToUtf8(std::u16string_view(text).substr(size_t(selectionStart), size_t(selectionLength))));
}

void TextBoxHandler::MoveCaretByKey(Keys key, ModifierKeys mods)
{
    const int oldCaret = caretIndex;
    const int n = int(text.size());
    const bool word = HasModifier(mods, ModifierKeys::Control) || HasModifier(mods, ModifierKeys::Alt);
    if (key == Keys::Left || key == Keys::Right) {
        const int dir = key == Keys::Left ? -1 : 1;
        caretIndex = std::clamp(caretIndex + dir, 0, n);
        // The single step has already been taken, which moves a caret at the start of a word onto
        // the space before it, so the search goes on to the previous word instead of staying put.
        if (word)
            caretIndex = FindWordStart(caretIndex, dir);
    } else {
        caretIndex = key == Keys::Home ? 0 : n;
    }
    if (HasModifier(mods, ModifierKeys::Shift))
        ExtendSelection(oldCaret, caretIndex);
    else
        ClearSelection();
    caretBlinkTime = 0.0f;
    UpdateCaretBlink();
    EnsureCaretVisible();
    SendMarkDirty();
}

// The end of the selection the caret leaves stays where it is.
void TextBoxHandler::ExtendSelection(int o, int n)
{
    if (selectionLength <= 0) {
        SetSelection(std::min(o, n), std::abs(n - o));
        return;
    }
    // The four cases compare the old caret o and new caret n with the selection's ends. For 2 to
    // 5, moving from 5 to 6 gives 2 to 6, from 2 to 3 gives 3 to 5, from 5 to 0 crosses over to 0
    // to 2, and from 2 to 7 gives 5 to 7.
    const int s = selectionStart, e = selectionStart + selectionLength;
    if (n < e && o < e)
        SetSelection(n, e - n);
    else if (n < s && o > s)
        SetSelection(n, s - n);
    else if (n >= s && o > s)
        SetSelection(s, n - s);
    else if (n >= e && o < e)
        SetSelection(e, n - e);
}

void TextBoxHandler::Char(CharEventArgs& e)
{
    InsertText(std::u16string(1, e.Char()));
    e.MarkHandled();
}

// Pointer -----------------------------------------------------------------

void TextBoxHandler::PointerDown(Point p)
{
    const int x = p.x - rectangle.x;
    if (x < 0 || x > rectangle.width)
        return;
    const int c = PixelToChar(x);
    SetAndMarkDirty(caretIndex, c);
    ClearSelection();
    caretBlinkTime = 0.0f;
    UpdateCaretBlink();
    // This character is the fixed end of a drag; PointerMove selects between it and the pointer,
    // in either direction.
    mouseSelectionChar = c;
    mouseSelecting = true;
}

void TextBoxHandler::PointerMove(Point p)
{
    if (!mouseSelecting)
        return;
    const int c = PixelToChar(p.x - rectangle.x);
    SetAndMarkDirty(caretIndex, c);
    const int start = std::min(c, mouseSelectionChar);
    SetSelection(start, std::max(c, mouseSelectionChar) - start);
    EnsureCaretVisible();
}

void TextBoxHandler::PointerUp(Point) { mouseSelecting = false; }

void TextBoxHandler::MouseDoubleClick(Point p)
{
    const int x = p.x - rectangle.x;
    if (x < 0 || x > rectangle.width)
        return;
    const int c = PixelToChar(x);
    // The end includes the white space after the word: a double click inside "foo" in "foo bar"
    // selects 0 to 4 and leaves the caret at 4.
    const int start = FindWordStart(c, -1), end = FindWordStart(c, 1);
    selectionStart = start;
    selectionLength = end - start;
    caretIndex = end;
    SendMarkDirty();
}

// Focus, blink, cursor ----------------------------------------------------

void TextBoxHandler::GiveFocus(bool selectAll)
{
    focused = true;
    if (selectAll)
        SelectAll();
}

void TextBoxHandler::Tick(float delta)
{
    caretBlinkTime += delta;
    UpdateCaretBlink();
}

void TextBoxHandler::UpdateCaretBlink()
{
    // The caret shows during the first half of each unit of time: 1.2 leaves 0.2 and shows it, 1.7
    // leaves 0.7 and hides it. Setting the time to 0 therefore shows it at once.
    const float fraction = caretBlinkTime - std::floor(caretBlinkTime);
    SetAndMarkDirty(caretBlink, fraction < 0.5f);
}

void TextBoxHandler::ResetCaretBlink()
{
    caretBlinkTime = 0.0f;
    UpdateCaretBlink();
}

void TextBoxHandler::GetCursor(Point p, CursorHandle& cursor) const
{
    // Outside these conditions the cursor keeps whatever the caller put there.
    if (focused && rectangle.Contains(p))
        cursor = Cursors::IBeam;
}

bool TextBoxHandler::TryParseValue(float& val) const
{
    if (!formatter)
        return false;
    float parsed = 0.0f;
    if (!formatter->TryParse(Text(), parsed))
        return false;
    // Out-of-range numbers are pulled to the nearest limit rather than rejected; val is left
    // untouched when parsing fails.
    if (formatter->Numeric())
        parsed = std::clamp(parsed, numberMin, numberMax);
    val = parsed;
    return true;
}

void TextBoxHandler::SendTextChanged()
{
    if (!TextChanged.Empty())
        TextChanged.Raise(this);
}

void TextBoxHandler::SendMarkDirty()
{
    if (!MarkDirty.Empty())
        MarkDirty.Raise(this);
}

// Drawing -----------------------------------------------------------------

void TextBoxHandler::Render(CommandList& c, bool enabled, const std::string* overrideText)
{
    // From here on coordinates are relative to the rectangle, as CharToPixel returns them.
    // PopTransform at the end must balance this push.
    c.PushTranslation(float(rectangle.x), float(rectangle.y));
    const int w = rectangle.width, h = rectangle.height;
    if (enabled && focused && selectionLength > 0) {
        // Clamping keeps the highlight inside the rectangle, and a selection scrolled fully out of
        // view collapses to zero width and is skipped.
        const int x0 = std::clamp(CharToPixel(selectionStart), 0, w);
        const int x1 = std::clamp(CharToPixel(selectionStart + selectionLength), 0, w);
        if (x0 != x1)
            c.FillRectangle(float(x0), float(caretMarginY), float(x1), float(h - caretMarginY),
                            Color::FromArgb(0x18, color));
    }
    // The override gives way to the real text while focused, so the caret and selection match what
    // is shown.
    const std::string shown = overrideText && !focused ? *overrideText : Text();
    const int flags = TextMiddle | TextClip | (centered ? TextCenter : TextLeft) | (monospace ? TextMonospace : 0);
    c.DrawText(shown, GetFont(), float(-scrollX), 0.0f, Color::FromArgb(enabled ? 0xFF : 0x5C, color), flags,
               float(w), float(h), 0.0f, float(w));
    if (enabled && focused && caretBlink) {
        const float x = float(CharToPixel(caretIndex));
        c.DrawLine(x, float(caretMarginY), x, float(h - caretMarginY), color, 1);
    }
    c.PopTransform();
}

} // namespace ostra
