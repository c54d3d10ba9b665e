#pragma once
// The explicit list of everything that builds parameter tables. Each entry
// builds its kind's set(s) once; ParameterInfo::Initialize runs them all at
// start-up, before any model object exists.
#include <functional>
#include <span>

namespace ostra {

struct ParameterProviderEntry {
    const char* name;
    std::function<void()> buildTables;
};

std::span<const ParameterProviderEntry> ParameterProviders();

} // namespace ostra
