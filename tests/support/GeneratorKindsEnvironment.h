#pragma once
// Test programs that create generator or effect kinds of the sound
// generators include this from exactly one source file: the kinds join the
// model's tables before the first test, as they do at start-up.
#include <gtest/gtest.h>

#include "generators/GeneratorKinds.h"

namespace ostra::testing {

class GeneratorKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterGeneratorKinds(); }
};

[[maybe_unused]] inline ::testing::Environment* const generatorKindsEnvironment =
    ::testing::AddGlobalTestEnvironment(new GeneratorKindsEnvironment);

} // namespace ostra::testing
