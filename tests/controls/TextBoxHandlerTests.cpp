/*
 * Feeds keys, characters and pointer positions straight into a text box handler and checks the
 * resulting text, caret, selection, undo state and scroll offset. Two tables hold most of the
 * editing and filtering cases, each row starting from a fresh handler. The clipboard is shared by
 * all handlers, so tests that copy, cut or paste swap in an in-memory one first and put the old
 * one back at the end. The last test works one level higher, with two text boxes in a window and
 * focus moving between them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "controls/text/TextBox.h"
#include "controls/text/TextBoxHandler.h"
#include "platform/formatters/StringFormatters.h"
#include "support/FakeWindow.h"
#include "support/InputHelpers.h"
#include "support/TestRoot.h"

namespace ostra::testing {
namespace {

// Plain ints, so that table rows can combine them with |; Key casts the result back to
// ModifierKeys.
constexpr int S = int(ModifierKeys::Shift);
constexpr int C = int(ModifierKeys::Control);

// An in-memory clipboard for the handlers of one test.
struct MemoryClipboard {
    // No value stands for a clipboard without text, which differs from one that holds an empty
    // string.
    std::optional<std::string> content;
    // Initialized before the constructor body runs, so it captures the clipboard that was in place
    // before the swap.
    os::ClipboardText saved = TextBoxHandler::Clipboard();

    MemoryClipboard()
    {
        // Both callbacks hold the address of this object, so it must stay where it is and must
        // live until the destructor puts the old clipboard back.
        TextBoxHandler::Clipboard() = os::ClipboardText{[this] { return content; },
                                                        [this](const std::string& s) { content = s; }, nullptr};
    }
    ~MemoryClipboard() { TextBoxHandler::Clipboard() = saved; }
};

// A handler on its own, without a text box or root around it. A maxLen of 0 means no limit. The
// change counter is subscribed after construction, so it counts from the finished start state.
struct HandlerFixture {
    FakeWindow window;
    TextBoxHandler handler;
    int textChanges = 0;

    explicit HandlerFixture(const std::string& text, int maxLen = 0) : handler(window.Ctx(), text, maxLen)
    {
        handler.SetRectangle(0, 0, 500, 24);
        handler.TextChanged.Subscribe([this](TextBoxHandler*) { textChanges++; });
    }
    void Key(Keys key, int mods = 0)
    {
        KeyEventArgs e(key, ModifierKeys(mods), false, 0);
        handler.KeyDown(e);
        // Applies to keys without effect too: Up or a plain A must still be reported as handled,
        // or every test that sends them fails here.
        EXPECT_TRUE(e.Handled());
    }
    void Type(const std::string& s)
    {
        for (char ch : s) {
            // Turns each byte into one UTF-16 unit, which is right for ASCII text only.
            CharEventArgs e(char16_t(ch), ModifierKeys::None);
            handler.Char(e);
        }
    }
    // Brings the handler to a start state: the caret walks to 0 and then right one step at a time,
    // and the selection is set afterwards because an arrow key without Shift clears it. Setting
    // the selection leaves the caret alone, so a row can place the two apart, such as caret 1 with
    // units 2 and 3 selected.
    void Place(int caret, int selStart = 0, int selLen = 0)
    {
        handler.ClearSelection();
        // The limit of 1000 ends the loop even if Left stops moving the caret.
        for (int i = 0; i < 1000 && handler.CaretIndex() > 0; i++)
            Key(Keys::Left);
        for (int i = 0; i < caret; i++)
            Key(Keys::Right);
        handler.SetSelection(selStart, selLen);
    }
};

// One start state, one key with modifiers and the state expected afterwards. Caret and selection
// are given separately because the selection need not touch the caret.
struct KeyCase {
    const char* name;
    const char* text;
    int caret, selStart, selLen;
    Keys key;
    int mods;
    const char* expectText;
    int expectCaret, expectSelStart, expectSelLen;
    // GoogleTest calls this to print a parameter, so a failing row shows its name instead of raw
    // bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class HandlerKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HandlerKeys, KeyFromStartStateGivesTextCaretAndSelection)
{
    const KeyCase& k = GetParam();
    MemoryClipboard clipboard;
    // The text that the paste row expects to find; the clipboard is created before the fixture and
    // so outlives its handler.
    clipboard.content = "XY";
    HandlerFixture f(k.text);
    f.Place(k.caret, k.selStart, k.selLen);
    f.Key(k.key, k.mods);
    EXPECT_EQ(f.handler.Text(), k.expectText);
    EXPECT_EQ(f.handler.CaretIndex(), k.expectCaret);
    EXPECT_EQ(f.handler.SelectionStart(), k.expectSelStart);
    EXPECT_EQ(f.handler.SelectionLength(), k.expectSelLen);
}

// With Shift, the end of the selection away from the caret stays fixed. In
// ShiftEndFromSelectionStartFlips the caret is at 0 and the selection covers 0 to 3, so the fixed
// end is 3 and End selects 3 to 6. A word move to the right stops after the spaces that follow the
// word: in "one two three" it goes from 1 to 4, and from 3, in front of a space, it passes "two"
// as well and reaches 8. Deleting a selection pulls the caret back only if it lay behind the
// removed text.
INSTANTIATE_TEST_SUITE_P(
    Table, HandlerKeys,
    ::testing::Values(
        KeyCase{"LeftClearsSelection", "abcdef", 3, 1, 2, Keys::Left, 0, "abcdef", 2, 0, 0},
        KeyCase{"RightClampsAtEnd", "abc", 3, 0, 0, Keys::Right, 0, "abc", 3, 0, 0},
        KeyCase{"CtrlRightBeforeASpaceSkipsTheNextWord", "one two three", 3, 0, 0, Keys::Right, C,
                "one two three", 8, 0, 0},
        KeyCase{"CtrlRightBeforeTheLastWordEndsAtItsEnd", "one two", 3, 0, 0, Keys::Right, C, "one two", 7, 0, 0},
        KeyCase{"CtrlRightInsideWordGoesToNextWordStart", "one two three", 1, 0, 0, Keys::Right, C,
                "one two three", 4, 0, 0},
        KeyCase{"CtrlLeftFromWordStartGoesToPreviousWordStart", "one two three", 8, 0, 0, Keys::Left, C,
                "one two three", 4, 0, 0},
        KeyCase{"AltLeftIsAWordMoveToo", "one two", 7, 0, 0, Keys::Left, int(ModifierKeys::Alt), "one two", 4, 0, 0},
        KeyCase{"PunctuationBelongsToWords", "a,b c", 0, 0, 0, Keys::Right, C, "a,b c", 4, 0, 0},
        KeyCase{"ShiftHomeSelectsToStart", "abcdef", 3, 0, 0, Keys::Home, S, "abcdef", 0, 0, 3},
        KeyCase{"ShiftEndFromSelectionStartFlips", "abcdef", 0, 0, 3, Keys::End, S, "abcdef", 6, 3, 3},
        KeyCase{"ShiftRightAtEndOfSelectAllKeepsIt", "abc", 3, 0, 3, Keys::Right, S, "abc", 3, 0, 3},
        KeyCase{"ShiftLeftShrinksFromTheEnd", "abcdef", 4, 1, 3, Keys::Left, S, "abcdef", 3, 1, 2},
        KeyCase{"CtrlShiftRightExtends", "one two", 0, 0, 0, Keys::Right, C | S, "one two", 4, 0, 4},
        KeyCase{"EndWithAnyModifier", "abc", 0, 0, 0, Keys::End, C, "abc", 3, 0, 0},
        KeyCase{"CtrlASelectsAll", "abc", 1, 0, 0, Keys::A, C, "abc", 3, 0, 3},
        KeyCase{"PlainAIsNoEdit", "abc", 1, 0, 0, Keys::A, 0, "abc", 1, 0, 0},
        KeyCase{"BackspaceRemovesBeforeCaret", "abc", 2, 0, 0, Keys::Backspace, 0, "ac", 1, 0, 0},
        KeyCase{"BackspaceAtStartDoesNothing", "abc", 0, 0, 0, Keys::Backspace, 0, "abc", 0, 0, 0},
        KeyCase{"BackspaceDeletesSelection", "abcdef", 4, 1, 3, Keys::Backspace, 0, "aef", 1, 0, 0},
        KeyCase{"DeleteRemovesAtCaret", "abc", 1, 0, 0, Keys::Delete, 0, "ac", 1, 0, 0},
        KeyCase{"DeleteAtEndDoesNothing", "abc", 3, 0, 0, Keys::Delete, 0, "abc", 3, 0, 0},
        KeyCase{"DeleteSelectionBehindCaretKeepsCaret", "abcdef", 1, 2, 2, Keys::Delete, 0, "abef", 1, 0, 0},
        KeyCase{"PasteReplacesSelection", "abcdef", 4, 1, 3, Keys::V, C, "aXYef", 3, 0, 0},
        KeyCase{"CutRemovesSelection", "abcdef", 4, 1, 3, Keys::X, C, "aef", 1, 0, 0},
        KeyCase{"CopyChangesNothing", "abcdef", 4, 1, 3, Keys::C, C, "abcdef", 4, 1, 3},
        KeyCase{"UpDoesNothing", "abc", 1, 0, 2, Keys::Up, 0, "abc", 1, 0, 2}));

TEST(TextBoxHandler, CopyAndCutPutTheSelectionOnTheClipboard)
{
    MemoryClipboard clipboard;
    HandlerFixture f("hello world");
    f.handler.SetSelection(6, 5);
    f.Key(Keys::C, C);
    EXPECT_EQ(clipboard.content, "world");
    // Emptied first, so that any write by the next copy, even of an empty string, would show.
    clipboard.content.reset();
    f.handler.SetSelection(0, 0);
    f.Key(Keys::C, C);
    EXPECT_FALSE(clipboard.content.has_value());
    const int before = f.handler.UndoRedoIndex();
    f.Key(Keys::V, C);
    // Pasting from a clipboard without text is no edit, so it must not add an undo step.
    EXPECT_EQ(f.handler.UndoRedoIndex(), before);
}

TEST(TextBoxHandler, TypingIsCutToMaxLengthAlsoOverASelection)
{
    HandlerFixture f("abcd", 5);
    f.Place(4);
    f.Type("xyz");
    // Four units are present and five allowed, so only "x" fits and the other two characters are
    // dropped.
    EXPECT_EQ(f.handler.Text(), "abcdx");
    f.handler.SetSelection(1, 2);
    // Removing "bc" from "abcdx" leaves three units and room for two, so "PQRS" is cut to "PQ".
    // The length is thus measured after the selection is gone.
    f.handler.InsertText(std::string("PQRS"));
    // The selection lay before the caret, so the caret moved left with it.
    EXPECT_EQ(f.handler.Text(), "adxPQ");
    f.handler.SetText("0123456789");
    EXPECT_EQ(f.handler.Text(), "01234");
}

// Each edit saves the state before it, and the state after the latest edit is not saved. Redo can
// therefore move only between saved states: after typing "d" and "e" these are "abc" and "abcd",
// so redo stops at "abcd" and does not bring back "abcde".
TEST(TextBoxHandler, UndoRestoresBeforeTheEditAndRedoReachesOnlyTheSavedState)
{
    HandlerFixture f("abc");
    f.Place(3);
    f.Type("d");
    f.Key(Keys::Z, C);
    EXPECT_EQ(f.handler.Text(), "abc");
    EXPECT_EQ(f.handler.CaretIndex(), 3);
    f.Key(Keys::Y, C);
    // Only "abc" was saved here, so redo has nothing later to go to.
    EXPECT_EQ(f.handler.Text(), "abc");

    f.Type("d");
    f.Type("e");
    // Shift does not turn this into a redo; it undoes the "e" just as plain Ctrl+Z would.
    f.Key(Keys::Z, C | S);
    EXPECT_EQ(f.handler.Text(), "abcd");
    f.Key(Keys::Z, C);
    EXPECT_EQ(f.handler.Text(), "abc");
    f.Key(Keys::Y, C);
    EXPECT_EQ(f.handler.Text(), "abcd");
    f.Key(Keys::Y, C);
    EXPECT_EQ(f.handler.Text(), "abcd");
}

TEST(TextBoxHandler, UndoAfterTypingOverASelectionRestoresTheSelection)
{
    HandlerFixture f("abcdef");
    f.Place(4, 1, 3);
    // Replacing the selection and inserting the character form one undo step, so a single undo
    // brings back "bcd" together with its selection. The second undo finds nothing older and
    // changes nothing.
    f.Type("x");
    EXPECT_EQ(f.handler.Text(), "axef");
    f.Key(Keys::Z, C);
    EXPECT_EQ(f.handler.Text(), "abcdef");
    EXPECT_EQ(f.handler.SelectionStart(), 1);
    EXPECT_EQ(f.handler.SelectionLength(), 3);
    f.Key(Keys::Z, C);
    EXPECT_EQ(f.handler.Text(), "abcdef");
}

TEST(TextBoxHandler, UndoOfBackspacePutsTheCaretBeforeTheRestoredCharacter)
{
    HandlerFixture f("abc");
    f.Place(3);
    f.Key(Keys::Backspace);
    f.Key(Keys::Z, C);
    EXPECT_EQ(f.handler.Text(), "abc");
    // The caret stays at 2, where Backspace left it, and does not return to 3 where it stood
    // before the key.
    EXPECT_EQ(f.handler.CaretIndex(), 2);
}

TEST(TextBoxHandler, DisabledUndoStoresNothing)
{
    HandlerFixture f("abc");
    f.handler.DisableUndoRedo();
    f.Place(3);
    f.Type("d");
    f.Key(Keys::Z, C);
    // The undo key is still handled, but with nothing stored the typed "d" remains.
    EXPECT_EQ(f.handler.Text(), "abcd");
}

struct FilterCase {
    const char* name;
    bool decimals;
    float min;
    const char* pasted;
    const char* result;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class HandlerFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(HandlerFilter, NumericModeKeepsOnlyAcceptedCharacters)
{
    const FilterCase& c = GetParam();
    HandlerFixture f("");
    // The casts give both branches of the conditional the same type, the common base.
    const StringFormatter& formatter =
        c.decimals ? static_cast<const StringFormatter&>(StringFormatters::FloatFormatter2)
                   : static_cast<const StringFormatter&>(StringFormatters::FloatFormatter0);
    // Stops the row if the chosen formatter does not have the decimal setting that the row is
    // about.
    ASSERT_EQ(formatter.AllowDecimals(), c.decimals);
    f.handler.SetFormatter(&formatter, c.min, 100.0f);
    f.handler.InsertText(std::string(c.pasted));
    EXPECT_EQ(f.handler.Text(), c.result);
}

// Characters are judged one by one. A minus passes only if the minimum is below zero; a point or
// slash passes only if decimals are allowed, so "1.5" becomes "15" without them. Their order and
// number are not looked at, which lets "--1..2" through.
INSTANTIATE_TEST_SUITE_P(Table, HandlerFilter,
                         ::testing::Values(FilterCase{"MinusDroppedAtMinimumZero", false, 0.0f, "-5", "5"},
                                           FilterCase{"MinusKeptBelowZero", false, -10.0f, "-5", "-5"},
                                           FilterCase{"PointDroppedWithoutDecimals", false, 0.0f, "1.5", "15"},
                                           FilterCase{"FractionKeptWithDecimals", true, 0.0f, "1/3x", "1/3"},
                                           FilterCase{"ArrangementIsNotChecked", true, -1.0f, "--1..2", "--1..2"},
                                           FilterCase{"EmptiedStoresNothing", false, 0.0f, "abc", ""}));

TEST(TextBoxHandler, OutsideNumericModeTextIsInsertedUnfiltered)
{
    HandlerFixture f("");
    f.handler.InsertText(std::string("a\nb\tc"));
    EXPECT_EQ(f.handler.Text(), "a\nb\tc");
}

TEST(TextBoxHandler, SettingTextAlwaysRaisesTextChangedAndResetsTheCaret)
{
    HandlerFixture f("same");
    f.Place(3, 1, 2);
    // Read after Place, so that only the effect of SetText is measured.
    const int before = f.textChanges;
    f.handler.SetText("same");
    EXPECT_EQ(f.textChanges, before + 1);
    EXPECT_EQ(f.handler.CaretIndex(), 0);
    EXPECT_EQ(f.handler.SelectionLength(), 0);
}

// FakeFont: 7 pixels a character.
TEST(TextBoxHandler, PointerSelectsByNearestBoundaryAndDoubleClickSelectsAWord)
{
    HandlerFixture f("hello world");
    // At 7 pixels a character, x = 10 is 1.43 characters in and rounds to boundary 1, while 11 is
    // 1.57 and rounds to 2. The move to 40 gives 5.71, boundary 6, so the drag selects 2 to 6.
    f.handler.PointerDown(Point(10, 5));
    EXPECT_EQ(f.handler.CaretIndex(), 1);
    f.handler.PointerDown(Point(11, 5));
    EXPECT_EQ(f.handler.CaretIndex(), 2);
    f.handler.PointerMove(Point(40, 5));
    EXPECT_EQ(f.handler.SelectionStart(), 2);
    EXPECT_EQ(f.handler.SelectionLength(), 4);
    f.handler.PointerUp(Point(40, 5));
    f.handler.MouseDoubleClick(Point(3 * 7, 5));
    EXPECT_EQ(f.handler.SelectionStart(), 0);
    // The word "hello" is selected along with the space after it, six units; "world" has no space
    // behind it and gives five.
    EXPECT_EQ(f.handler.SelectionLength(), 6);
    f.handler.MouseDoubleClick(Point(8 * 7, 5));
    EXPECT_EQ(f.handler.SelectionStart(), 6);
    EXPECT_EQ(f.handler.SelectionLength(), 5);
    EXPECT_EQ(f.handler.CaretIndex(), 11);
    f.handler.SetSelection(0, 0);
    // x = 501 lies outside the 500-pixel rectangle, so no selection starts and the caret remains
    // at the end.
    f.handler.PointerDown(Point(501, 5));
    EXPECT_EQ(f.handler.SelectionLength(), 0);
    EXPECT_EQ(f.handler.CaretIndex(), 11);
}

TEST(TextBoxHandler, DoubleClickOnEmptyTextSelectsNothing)
{
    HandlerFixture f("");
    f.handler.MouseDoubleClick(Point(5, 5));
    EXPECT_EQ(f.handler.SelectionLength(), 0);
    EXPECT_EQ(f.handler.CaretIndex(), 0);
}

TEST(TextBoxHandler, CaretBlinksHalfSecondsAndOnlyTheFlipRedraws)
{
    HandlerFixture f("abc");
    int redraws = 0;
    f.handler.MarkDirty.Subscribe([&](TextBoxHandler*) { redraws++; });
    std::vector<bool> shown;
    // Seventy ticks cover about 1.17 s, enough for two flips, near 0.5 s and 1 s. Index 20 is
    // about 0.35 s and still shows the caret; index 40 is about 0.68 s and hides it.
    for (int i = 0; i < 70; i++) {
        f.handler.Tick(1.0f / 60.0f);
        shown.push_back(f.handler.CaretBlink());
    }
    EXPECT_TRUE(shown[20]);
    EXPECT_FALSE(shown[40]);
    EXPECT_EQ(redraws, 2);
}

TEST(TextBoxHandler, LongTextScrollsToKeepTheCaretInside)
{
    HandlerFixture f(std::string(100, 'a'));
    f.Key(Keys::End);
    // A hundred characters of 7 pixels make 700, and the visible width is 500.
    EXPECT_EQ(f.handler.ScrollX(), 700 - 500);
    f.Key(Keys::Home);
    EXPECT_EQ(f.handler.ScrollX(), 0);
}

TEST(TextBoxHandler, CodeUnitsCountSurrogatePairsAsTwo)
{
    HandlerFixture f("", 3);
    // The four-byte UTF-8 character takes two UTF-16 units, so with the "a" the limit of 3 is
    // reached and "b" is cut. The literal is split because a hex escape would otherwise take in
    // the "b" as another digit.
    f.handler.SetText("a\xF0\x9F\x8E\xB5" "b");
    EXPECT_EQ(f.handler.Units().size(), 3u);
    EXPECT_EQ(f.handler.Text(), "a\xF0\x9F\x8E\xB5");
}

// A container that manages keyboard focus, which lets Tab move from one of its children to the
// next.
struct FocusScope : Container {
    explicit FocusScope(const ControlContext& ctx) : Container(ctx) { SetManagesKeyboardFocus(true); }
};

TEST(TextBox, FocusByTabSelectsAllAndByClickSelectsNothing)
{
    FakeWindow window;
    TestRoot root(window);
    FocusScope form(window.Ctx());
    form.Move(0, 0, 400, 400);
    root.AddControl(&form);
    TextBox first(window.Ctx(), "one");
    TextBox second(window.Ctx(), "two words");
    first.Move(10, 10, 200, 24);
    second.Move(10, 50, 200, 24);
    form.AddControl(&first);
    form.AddControl(&second);
    Click(window, Point(15, 20));
    EXPECT_TRUE(first.HasKeyboardFocus());
    EXPECT_EQ(first.Handler().SelectionLength(), 0);
    TypeKey(window, Keys::Tab);
    ASSERT_TRUE(second.HasKeyboardFocus());
    EXPECT_EQ(second.Handler().SelectionLength(), 9);
    // Tab selects all nine characters and leaves the caret at the end, whereas the click above
    // only placed it.
    EXPECT_EQ(second.Handler().CaretIndex(), 9);
    TypeKey(window, Keys::Escape);
    EXPECT_FALSE(second.HasKeyboardFocus());
}

} // namespace
} // namespace ostra::testing
