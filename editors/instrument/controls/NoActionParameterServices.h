#pragma once
// Builder services for parameter grids inside a custom control, whose
// parameters have no action buttons and no names to rename.
#include "controls/parameters/ParameterBuilderServices.h"

namespace ostra {

class NoActionParameterServices : public ParameterBuilderServices {
public:
    std::string ParameterActionIcon(const std::string&) const override { return "Dialog"; }
    bool ExecuteParameterAction(const ParameterInfo&, IParameterProvider*, std::function<void()>) override
    {
        return false;
    }
    void ExecuteParameterActionContextMenu(const ParameterInfo&, IParameterProvider*) override {}
    void RaiseObjectRenamed(IParameterProvider*) override {}
};

} // namespace ostra
