#pragma once
// A fixture for the chip kinds' tests: a project with one instrument that
// creates the generators under test.
#include <gtest/gtest.h>

#include "model/instruments/Generator.h"
#include "model/base/HashName.h"
#include "model/instruments/Instrument.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"

namespace ostra::testing {

class ChipKindTest : public ::testing::Test {
protected:
    explicit ChipKindTest(const char* instrumentName) : instrument(project.CreateInstrument(instrumentName)) {}

    template <typename T>
    T& Create(HashName kind)
    {
        return static_cast<T&>(*instrument->CreateGenerator(kind));
    }

    static ParameterInfo& Param(const IParameterProvider& provider, int32_t id)
    {
        return *provider.Parameters().Find(id);
    }

    Project project;
    Instrument* instrument;
};

} // namespace ostra::testing
