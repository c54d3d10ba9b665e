// The model's own tests see the kind tables as a model with only its basic
// kinds would: the four oscillators and the chip sample formats are there,
// every other generator and effect row stays empty so tests can check how a
// missing kind is reported.
#include <gtest/gtest.h>

#include "generators/oscillators/OscillatorKinds.h"
#include "generators/samples/ChipSampleFormats.h"

namespace {

class ModelKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ostra::RegisterOscillatorKinds();
        ostra::RegisterChipSampleFormats();
    }
};

[[maybe_unused]] ::testing::Environment* const modelKindsEnvironment =
    ::testing::AddGlobalTestEnvironment(new ModelKindsEnvironment);

} // namespace
