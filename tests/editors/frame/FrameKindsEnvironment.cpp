// The editor tests build instruments with the basic oscillators.
#include <gtest/gtest.h>

#include "generators/oscillators/OscillatorKinds.h"
#include "generators/samples/ChipSampleFormats.h"
#include "support/EnglishTexts.h"

namespace {

class FrameKindsEnvironment : public ::testing::Environment {
public:
    // Runs before the first test, because tests create generators and set sample formats that must
    // be registered by then.
    void SetUp() override
    {
        ostra::testing::LoadEnglishTexts();
        ostra::RegisterOscillatorKinds();
        ostra::RegisterChipSampleFormats();
    }
};

// Initialized before main, hence ahead of RUN_ALL_TESTS; googletest owns and deletes the object.
[[maybe_unused]] ::testing::Environment* const frameKindsEnvironment =
    ::testing::AddGlobalTestEnvironment(new FrameKindsEnvironment);

} // namespace
