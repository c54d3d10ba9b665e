// The instrument editor tests build instruments with the basic oscillators
// and read the shipped English texts.
#include <gtest/gtest.h>

#include "generators/oscillators/OscillatorKinds.h"
#include "support/EnglishTexts.h"

namespace {

class InstrumentEditorsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ostra::testing::LoadEnglishTexts();
        ostra::RegisterOscillatorKinds();
    }
};

[[maybe_unused]] ::testing::Environment* const instrumentEditorsEnvironment =
    ::testing::AddGlobalTestEnvironment(new InstrumentEditorsEnvironment);

} // namespace
