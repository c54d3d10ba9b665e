#pragma once
// What the sample editors' parameter controls need of the application:
// the sample and map parameters they show run no actions; a rename is announced.
#include "controls/parameters/ParameterBuilderServices.h"

namespace ostra {

class SampleToolServices : public ParameterBuilderServices {
public:
    static SampleToolServices& Instance();

    std::string ParameterActionIcon(const std::string&) const override { return "Dialog"; }
    bool ExecuteParameterAction(const ParameterInfo&, IParameterProvider*, std::function<void()>) override
    {
        return false;
    }
    void ExecuteParameterActionContextMenu(const ParameterInfo&, IParameterProvider*) override {}
    void RaiseObjectRenamed(IParameterProvider* provider) override;
};

} // namespace ostra
