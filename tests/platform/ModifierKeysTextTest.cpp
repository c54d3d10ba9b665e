/*
 * Checks the text forms of modifier keys for tooltips, display and configuration, and the way back
 * from configuration parts. Both directions are table or literal driven and keep no state.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/input/ModifierKeysText.h"

namespace ostra {
namespace {

struct TextCase {
    ModifierKeys mods;
    const char* tooltip;
    const char* display;
};

TEST(ModifierKeysText, FormsInCtrlShiftAltOrderWithoutSuper)
{
    const ModifierKeys all = ModifierKeys::Control | ModifierKeys::Shift | ModifierKeys::Alt | ModifierKeys::Super;
    // The order in which flags are combined must not matter: Shift | Control still reads
    // "Ctrl+Shift+". Super adds nothing, so alone it gives the same empty text as None.
    const std::vector<TextCase> cases{
        {ModifierKeys::None, "", ""},
        {ModifierKeys::Super, "", ""},
        {ModifierKeys::Shift | ModifierKeys::Control, "<Ctrl><Shift>", "Ctrl+Shift+"},
        {ModifierKeys::Alt | ModifierKeys::Shift, "<Shift><Alt>", "Shift+Alt+"},
        {all, "<Ctrl><Shift><Alt>", "Ctrl+Shift+Alt+"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ModifierKeysToTooltipString(c.mods), c.tooltip);
        EXPECT_EQ(ModifierKeysToDisplayString(c.mods), c.display);
        // The configuration form must equal the display form, trailing + included.
        EXPECT_EQ(ModifierKeysToConfigString(c.mods), c.display);
    }
}

TEST(ModifierKeysText, ConfigPartsAreReadExactly)
{
    const std::vector<std::string_view> parts{"Alt", "ctrl", "Shift", "Ctrl", "Super", "F1"};
    // "ctrl" in lower case, "Super" and "F1" are passed over without an error; Control comes from
    // the exact "Ctrl" further on.
    EXPECT_EQ(ModifierKeysFromConfigString(parts), ModifierKeys::Alt | ModifierKeys::Shift | ModifierKeys::Control);
    EXPECT_EQ(ModifierKeysFromConfigString({}), ModifierKeys::None);
}

} // namespace
} // namespace ostra
