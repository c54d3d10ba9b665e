#pragma once
// What the mixer controls of the track headers need of the application:
// the channel parameters they show run no actions; a rename is announced.
#include "controls/parameters/ParameterBuilderServices.h"

namespace ostra {

class MixerServices : public ParameterBuilderServices {
public:
    static MixerServices& Instance();

    std::string ParameterActionIcon(const std::string&) const override { return "Dialog"; }
    bool ExecuteParameterAction(const ParameterInfo&, IParameterProvider*, std::function<void()>) override
    {
        return false;
    }
    void ExecuteParameterActionContextMenu(const ParameterInfo&, IParameterProvider*) override {}
    void RaiseObjectRenamed(IParameterProvider* provider) override;
};

} // namespace ostra
