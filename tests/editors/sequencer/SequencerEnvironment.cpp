// The editors' settings sections exist before any sequencer is made, as at
// start-up.
#include <gtest/gtest.h>

#include "platform/settings/EditorSettingsRegistry.h"
#include "platform/settings/Settings.h"
#include "support/EnglishTexts.h"

namespace {

class SequencerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ostra::testing::LoadEnglishTexts();
        ostra::Settings::InitEditorSettings();
    }
};

[[maybe_unused]] ::testing::Environment* const sequencerEnvironment =
    ::testing::AddGlobalTestEnvironment(new SequencerEnvironment);

} // namespace
