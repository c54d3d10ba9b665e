// The English texts, the editors' settings sections and the shortcuts exist
// before any editor is made, as at start-up.
#include <gtest/gtest.h>

#include "platform/settings/Settings.h"
#include "support/EnglishTexts.h"

namespace {

class PianoRollEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ostra::testing::LoadEnglishTexts();
        ostra::Settings::InitEditorSettings();
        // Keys held on a press (attack, slide, release) are shortcuts.
        ostra::Settings::InitShortcuts();
    }
};

[[maybe_unused]] ::testing::Environment* const pianoRollEnvironment =
    ::testing::AddGlobalTestEnvironment(new PianoRollEnvironment);

} // namespace
