#pragma once
// Test programs that create generator or effect kinds of the sound
// generators include this (from any number of files): as at start-up, the
// English texts load first, then the kinds join the model's tables and build
// their parameter tables, so labels and tab names are the shipped ones.
#include <gtest/gtest.h>

#include "generators/GeneratorKinds.h"
#include "support/EnglishTexts.h"

namespace ostra::testing {

class GeneratorKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        LoadEnglishTexts();
        RegisterGeneratorKinds();
    }
};

[[maybe_unused]] inline ::testing::Environment* const generatorKindsEnvironment =
    ::testing::AddGlobalTestEnvironment(new GeneratorKindsEnvironment);

} // namespace ostra::testing
