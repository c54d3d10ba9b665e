/*
 * Checks that key bindings survive the trip between Shortcut objects and text, and that they match
 * pressed keys. A Shortcut holds a key and its modifiers in two slots, addressed by index 0 and 1.
 * Config text uses fixed key names, while display and tooltip text asks a key name function that
 * is static and so shared by all shortcuts. The fixture installs such a function before its tests
 * and clears it afterwards; the plain tests run without it.
 */
#include <gtest/gtest.h>

#include "platform/input/Shortcut.h"

namespace ostra {
namespace {

TEST(ShortcutTest, BindingsWriteAsTheSettingsFileSpellsThem)
{
    const Shortcut saveAs("Save As", "FileSaveAs", Keys::S, ModifierKeys::Control | ModifierKeys::Shift);
    // The modifiers are written in a fixed order, Ctrl, Shift, Alt, whatever the order of the
    // flags. An empty second slot is written as "Unknown", not as an empty text.
    EXPECT_EQ(saveAs.ToConfigString(0), "Ctrl+Shift+S");
    EXPECT_EQ(saveAs.ToConfigString(1), "Unknown");
    EXPECT_TRUE(saveAs.AllowModifiers);

    const Shortcut all("All", "All", Keys::F5, ModifierKeys::Alt | ModifierKeys::Shift | ModifierKeys::Control |
                                                  ModifierKeys::Super);
    EXPECT_EQ(all.ToConfigString(0), "Ctrl+Shift+Alt+F5") << "Super is not written";

    // A bool in place of the modifiers sets AllowModifiers and leaves the binding with a bare key.
    const Shortcut slide("Slide", "SlideNote", Keys::S, false);
    EXPECT_FALSE(slide.AllowModifiers);
    EXPECT_EQ(slide.ToConfigString(0), "S");

    const Shortcut redo("Redo", "Redo", Keys::Y, ModifierKeys::Control, Keys::Z,
                        ModifierKeys::Control | ModifierKeys::Shift);
    EXPECT_EQ(redo.ToConfigString(1), "Ctrl+Shift+Z");
    // Two keys without modifiers fill both slots.
    const Shortcut octave("Octave", "Qwerty12", Keys::Q, Keys::Comma);
    EXPECT_EQ(octave.ToConfigString(1), "Comma");
}

TEST(ShortcutTest, ReadsBindingsBack)
{
    struct Case { const char* text; Keys key; ModifierKeys modifiers; };
    const Case cases[] = {
        {"Ctrl+Shift+S", Keys::S, ModifierKeys::Control | ModifierKeys::Shift},
        {"Alt+D1", Keys::D1, ModifierKeys::Alt},
        {"PageUp", Keys::PageUp, ModifierKeys::None},
        {"Shift++Space", Keys::Space, ModifierKeys::Shift},   // empty pieces are dropped
        {"ctrl+Meta+F24", Keys::F24, ModifierKeys::None},    // words other than the exact three are ignored
        {"Unknown", Keys::Unknown, ModifierKeys::None},
        {"", Keys::Unknown, ModifierKeys::None},
        {"+", Keys::Unknown, ModifierKeys::None},
    };
    for (const Case& c : cases) {
        // The starting binding, A with Alt, occurs in no row, so a slot that was left untouched
        // would fail the checks. It also shows that reading replaces the old modifiers: "PageUp"
        // must clear Alt.
        Shortcut shortcut("Test", "Test", Keys::A, ModifierKeys::Alt);
        EXPECT_TRUE(shortcut.FromConfigString(std::string_view(c.text), 0)) << c.text;
        EXPECT_EQ(shortcut.KeyValues[0], c.key) << c.text;
        EXPECT_EQ(shortcut.Modifiers[0], c.modifiers) << c.text;
    }
}

TEST(ShortcutTest, MissingOrUnknownTextKeepsTheBinding)
{
    Shortcut shortcut("Undo", "Undo", Keys::Z, ModifierKeys::Control);
    // No text at all counts as success, whereas a key name that isn't known is reported as false.
    // Both leave key and modifiers alone, so the Ctrl read before "NoSuchKey" isn't stored by
    // itself.
    EXPECT_TRUE(shortcut.FromConfigString(std::nullopt, 0));
    EXPECT_FALSE(shortcut.FromConfigString(std::string_view("Ctrl+NoSuchKey"), 0));
    EXPECT_FALSE(shortcut.FromConfigString(std::string_view("z"), 0)) << "names are case-sensitive";
    EXPECT_EQ(shortcut.ToConfigString(0), "Ctrl+Z");
}

TEST(ShortcutTest, KeyNamesRoundTrip)
{
    // The range starts below zero and runs past the highest code checked below, 348, so it also
    // covers codes that belong to no key.
    for (int code = -1; code < 400; ++code) {
        const std::string_view name = KeyName(static_cast<Keys>(code));
        // Codes without a key share this name, so it can't lead back to the code it came from.
        if (name == "Unknown")
            continue;
        EXPECT_EQ(KeyFromName(name), static_cast<Keys>(code)) << name;
    }
    EXPECT_EQ(KeyName(Keys::SemiColon), "SemiColon");
    // The numeric values are pinned as well, because code that casts between integers and Keys
    // depends on them.
    EXPECT_EQ(static_cast<int>(Keys::F25), 314);
    EXPECT_EQ(static_cast<int>(Keys::Z), 90);
    EXPECT_EQ(static_cast<int>(Keys::Menu), 348);
}

TEST(ShortcutTest, ClonesHaveTheirOwnBindings)
{
    Shortcut original("Play", "Play", Keys::Space, true);
    const auto clones = Shortcut::CloneList({&original});
    ASSERT_EQ(clones.size(), 1u);
    // The original is rebound only after cloning; if the clone shared its key storage, it would
    // now show F9 instead of Space.
    original.FromConfigString(std::string_view("F9"), 0);
    EXPECT_EQ(clones[0]->KeyValues[0], Keys::Space);
    EXPECT_EQ(clones[0]->ConfigName, "Play");
}

// The printed names of a US layout: letters in lower case, digits and
// punctuation as printed; keys that print nothing have no name.
std::optional<std::string> UsLayoutKeyName(Keys key)
{
    const int code = static_cast<int>(key);
    // The three ranges work by offset, which relies on consecutive key codes: D2 is two past D0
    // and gives '0' + 2, that is "2".
    if (code >= static_cast<int>(Keys::A) && code <= static_cast<int>(Keys::Z))
        return std::string(1, char('a' + (code - static_cast<int>(Keys::A))));
    if (code >= static_cast<int>(Keys::D0) && code <= static_cast<int>(Keys::D9))
        return std::string(1, char('0' + (code - static_cast<int>(Keys::D0))));
    if (code >= static_cast<int>(Keys::KeypadD0) && code <= static_cast<int>(Keys::KeypadD9))
        return std::string(1, char('0' + (code - static_cast<int>(Keys::KeypadD0))));
    switch (key) {
    case Keys::Comma: return ",";
    case Keys::Period: return ".";
    case Keys::Slash: return "/";
    case Keys::SemiColon: return ";";
    case Keys::Equal: return "=";
    case Keys::LeftBracket: return "[";
    default: return std::nullopt;
    }
}

class ShortcutTextTest : public ::testing::Test {
protected:
    void SetUp() override { Shortcut::SetKeyNameFunction(UsLayoutKeyName); }
    // The function outlives the test because it is static; without this reset, later tests would
    // still get their key names from this layout.
    void TearDown() override { Shortcut::SetKeyNameFunction({}); }
};

TEST_F(ShortcutTextTest, DisplayAndTooltipTexts)
{
    const Shortcut saveAs("Save As", "FileSaveAs", Keys::S, ModifierKeys::Control | ModifierKeys::Shift);
    EXPECT_EQ(saveAs.ToDisplayString(0), "Ctrl+Shift+S");
    // Display text shows an empty slot as nothing, unlike config text, which writes "Unknown".
    EXPECT_EQ(saveAs.ToDisplayString(1), "");
    EXPECT_EQ(saveAs.TooltipString(), "<Ctrl><Shift><S>");
    // The space at the end comes before the text of the second slot, which is empty here.
    EXPECT_EQ(saveAs.ToString(), "Save As Ctrl+Shift+S ");

    struct Case { Keys key; const char* shown; };
    // Keys the layout can print show the printed text, so D2 becomes "2". For the others the
    // function returns nothing, and the key's own name is shown, as with PageUp.
    const Case cases[] = {
        {Keys::Comma, ","}, {Keys::PageUp, "PageUp"}, {Keys::F5, "F5"}, {Keys::KeypadAdd, "KeypadAdd"},
        {Keys::D2, "2"}, {Keys::Space, "Space"}, {Keys::Tab, "Tab"}, {Keys::Enter, "Enter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shortcut("k", "k", c.key, true).GetShortcutKeyString(0), c.shown) << c.shown;

    Shortcut unbound("None", "None", Keys::Unknown, true);
    EXPECT_EQ(unbound.TooltipString(), "");
    EXPECT_EQ(unbound.ToDisplayString(0), "");
}

TEST_F(ShortcutTextTest, TheLayoutNamesTheKeyAndControlCharactersGetWords)
{
    // A layout whose key at the position of Q prints "a", and one that
    // reports tab and return as control characters.
    Shortcut::SetKeyNameFunction([](Keys key) -> std::optional<std::string> {
        if (key == Keys::Q)
            return "a";
        if (key == Keys::Tab)
            return "\t";
        if (key == Keys::Enter)
            return "\r";
        return std::nullopt;
    });
    // The layout's answer wins over the key's own name and is put in upper case: Q gives "a",
    // shown as "A".
    EXPECT_EQ(Shortcut("q", "q", Keys::Q, ModifierKeys::Alt).ToDisplayString(0), "Alt+A");
    // A raw tab or return would be invisible in a menu, so the key's name has to replace it.
    EXPECT_EQ(Shortcut("t", "t", Keys::Tab, true).GetShortcutKeyString(0), "Tab");
    EXPECT_EQ(Shortcut("e", "e", Keys::Enter, true).GetShortcutKeyString(0), "Enter");
}

TEST(ShortcutMatchTest, OnlyTheExactCombinationMatches)
{
    const Shortcut redo("Redo", "Redo", Keys::Y, ModifierKeys::Control, Keys::Z,
                        ModifierKeys::Control | ModifierKeys::Shift);
    const ModifierKeys ctrl = ModifierKeys::Control, shift = ModifierKeys::Shift;
    struct Case { Keys key; ModifierKeys modifiers; bool first, second; };
    // The modifiers must be equal, not merely included: an added Super or a missing Shift is
    // enough to fail. Y and Z belong to different slots, so the rows also show that an index tests
    // its own slot alone.
    const Case cases[] = {
        {Keys::Y, ctrl, true, false},
        {Keys::Z, ctrl | shift, false, true},
        {Keys::Z, ctrl, false, false},
        {Keys::Y, ctrl | ModifierKeys::Super, false, false},
        {Keys::Y, ModifierKeys::None, false, false},
        {Keys::Unknown, ModifierKeys::None, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redo.Matches(c.key, c.modifiers, 0), c.first) << KeyName(c.key) << int(c.modifiers);
        EXPECT_EQ(redo.Matches(c.key, c.modifiers, 1), c.second) << KeyName(c.key) << int(c.modifiers);
        // Without an index, a match in either slot is enough.
        EXPECT_EQ(redo.Matches(c.key, c.modifiers), c.first || c.second);
    }
    Shortcut save("Save", "FileSave", Keys::S, ModifierKeys::Control);
    EXPECT_FALSE(save.Matches(Keys::S, ctrl | shift));
    save.Clear(0);
    EXPECT_FALSE(save.IsShortcutValid(0));
    EXPECT_FALSE(save.Matches(Keys::S, ctrl));
    // With the first slot cleared and the second never set there is no key to ask about, so the
    // answer is false even for a null argument.
    EXPECT_FALSE(save.IsKeyDown(nullptr));
}

TEST(ShortcutTest, CloneIsACopyOutsideTheTable)
{
    const Shortcut original("Undo", "Undo", Keys::Z, ModifierKeys::Control);
    const auto copy = original.Clone();
    EXPECT_EQ(copy->ConfigName, "Undo");
    EXPECT_EQ(copy->ToConfigString(0), "Ctrl+Z");
    // The copy is a separate object owned by the caller, though its names and bindings are equal.
    EXPECT_NE(copy.get(), &original);
}

TEST(ShortcutTest, KeypadDigitsHaveMemberNamesAndReadTheOlderSpelling)
{
    EXPECT_EQ(KeyName(Keys::KeypadD0), "KeypadD0");
    EXPECT_EQ(KeyFromName("KeypadD9"), Keys::KeypadD9);
    // The spelling without the D is accepted for digits only; "KeypadX" has no digit and finds
    // nothing.
    EXPECT_EQ(KeyFromName("Keypad7"), Keys::KeypadD7);
    EXPECT_EQ(KeyFromName("KeypadX"), std::nullopt);
    Shortcut shortcut("k", "k", Keys::A, true);
    EXPECT_TRUE(shortcut.FromConfigString(std::string_view("Ctrl+Keypad3"), 0));
    // Reading the older spelling and writing it again yields the current one, so "Keypad3" turns
    // into "KeypadD3".
    EXPECT_EQ(shortcut.ToConfigString(0), "Ctrl+KeypadD3");
}

} // namespace
} // namespace ostra
