#pragma once
// The buttons that open an editor on what the parameter belongs to: a
// sample, a generator's sample map or its wave-table set. They change no
// model data and never call their completion callback.
#include "app/ParameterActionBase.h"

namespace ostra {

class SampleEditAction : public ParameterActionBase {
public:
    static constexpr const char* Icon = "GeneratorSample";
    using ParameterActionBase::ParameterActionBase;
    void ExecuteAsync(std::function<void()> callback) override;
};

class SampleMapEditAction : public ParameterActionBase {
public:
    static constexpr const char* Icon = "GeneratorSample";
    using ParameterActionBase::ParameterActionBase;
    void ExecuteAsync(std::function<void()> callback) override;
};

class WaveTableSetEditAction : public ParameterActionBase {
public:
    static constexpr const char* Icon = "GeneratorWaveTable";
    using ParameterActionBase::ParameterActionBase;
    void ExecuteAsync(std::function<void()> callback) override;
};

} // namespace ostra
