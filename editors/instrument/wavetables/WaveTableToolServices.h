#pragma once
// What the set editor's parameter controls need of the application: the set
// parameters run no actions; a rename is announced.
#include "controls/parameters/ParameterBuilderServices.h"

namespace ostra {

class WaveTableToolServices : public ParameterBuilderServices {
public:
    static WaveTableToolServices& Instance();

    std::string ParameterActionIcon(const std::string&) const override { return "Dialog"; }
    bool ExecuteParameterAction(const ParameterInfo&, IParameterProvider*, std::function<void()>) override
    {
        return false;
    }
    void ExecuteParameterActionContextMenu(const ParameterInfo&, IParameterProvider*) override {}
    void RaiseObjectRenamed(IParameterProvider* provider) override;
};

} // namespace ostra
