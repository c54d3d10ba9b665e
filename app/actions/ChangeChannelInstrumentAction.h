#pragma once
// The instrument of an instrument channel: the picker of an existing
// instrument or a new generator kind, then the channel plays the choice.
#include "app/ParameterActionBase.h"

namespace ostra {

class ChangeChannelInstrumentAction : public ParameterActionBase {
public:
    using ParameterActionBase::ParameterActionBase;

    void ExecuteAsync(std::function<void()> callback) override;
};

} // namespace ostra
