#include <gtest/gtest.h>

#include "platform/input/Shortcut.h"

namespace ostra {
namespace {

TEST(ShortcutTest, BindingsWriteAsTheSettingsFileSpellsThem)
{
    const Shortcut saveAs("Save As", "FileSaveAs", Keys::S, ModifierKeys::Control | ModifierKeys::Shift);
    EXPECT_EQ(saveAs.ToConfigString(0), "Ctrl+Shift+S");
    EXPECT_EQ(saveAs.ToConfigString(1), "Unknown");
    EXPECT_TRUE(saveAs.AllowModifiers);

    const Shortcut all("All", "All", Keys::F5, ModifierKeys::Alt | ModifierKeys::Shift | ModifierKeys::Control |
                                                  ModifierKeys::Super);
    EXPECT_EQ(all.ToConfigString(0), "Ctrl+Shift+Alt+F5") << "Super is not written";

    const Shortcut slide("Slide", "SlideNote", Keys::S, false);
    EXPECT_FALSE(slide.AllowModifiers);
    EXPECT_EQ(slide.ToConfigString(0), "S");

    const Shortcut redo("Redo", "Redo", Keys::Y, ModifierKeys::Control, Keys::Z,
                        ModifierKeys::Control | ModifierKeys::Shift);
    EXPECT_EQ(redo.ToConfigString(1), "Ctrl+Shift+Z");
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
        Shortcut shortcut("Test", "Test", Keys::A, ModifierKeys::Alt);
        EXPECT_TRUE(shortcut.FromConfigString(std::string_view(c.text), 0)) << c.text;
        EXPECT_EQ(shortcut.KeyValues[0], c.key) << c.text;
        EXPECT_EQ(shortcut.Modifiers[0], c.modifiers) << c.text;
    }
}

TEST(ShortcutTest, MissingOrUnknownTextKeepsTheBinding)
{
    Shortcut shortcut("Undo", "Undo", Keys::Z, ModifierKeys::Control);
    EXPECT_TRUE(shortcut.FromConfigString(std::nullopt, 0));
    EXPECT_FALSE(shortcut.FromConfigString(std::string_view("Ctrl+NoSuchKey"), 0));
    EXPECT_FALSE(shortcut.FromConfigString(std::string_view("z"), 0)) << "names are case-sensitive";
    EXPECT_EQ(shortcut.ToConfigString(0), "Ctrl+Z");
}

TEST(ShortcutTest, KeyNamesRoundTrip)
{
    for (int code = -1; code < 400; ++code) {
        const std::string_view name = KeyName(static_cast<Keys>(code));
        if (name == "Unknown")
            continue;
        EXPECT_EQ(KeyFromName(name), static_cast<Keys>(code)) << name;
    }
    EXPECT_EQ(KeyName(Keys::SemiColon), "SemiColon");
    EXPECT_EQ(static_cast<int>(Keys::F25), 314);
    EXPECT_EQ(static_cast<int>(Keys::Z), 90);
    EXPECT_EQ(static_cast<int>(Keys::Menu), 348);
}

TEST(ShortcutTest, ClonesHaveTheirOwnBindings)
{
    Shortcut original("Play", "Play", Keys::Space, true);
    const auto clones = Shortcut::CloneList({&original});
    ASSERT_EQ(clones.size(), 1u);
    original.FromConfigString(std::string_view("F9"), 0);
    EXPECT_EQ(clones[0]->KeyValues[0], Keys::Space);
    EXPECT_EQ(clones[0]->ConfigName, "Play");
}

} // namespace
} // namespace ostra
