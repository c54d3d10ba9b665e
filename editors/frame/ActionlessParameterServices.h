#pragma once
// What an editor's parameter controls need of the application when the
// parameters they show run no actions: only a rename is announced. The
// services keep no state, so every editor of that kind shares one.
#include "controls/parameters/ParameterBuilderServices.h"

namespace ostra {

class ActionlessParameterServices : public ParameterBuilderServices {
public:
    static ActionlessParameterServices& Instance();

    std::string ParameterActionIcon(const std::string&) const override { return "Dialog"; }
    bool ExecuteParameterAction(const ParameterInfo&, IParameterProvider*, std::function<void()>) override
    {
        return false;
    }
    void ExecuteParameterActionContextMenu(const ParameterInfo&, IParameterProvider*) override {}
    void RaiseObjectRenamed(IParameterProvider* provider) override;
};

} // namespace ostra
