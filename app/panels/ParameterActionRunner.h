#pragma once
// Runs the parameter actions of action buttons by class name and keeps each
// alive until it has completed (an action may finish long after its click,
// when its dialog closes).
#include <functional>
#include <memory>
#include <vector>

#include "app/ParameterActionBase.h"

namespace ostra {

class ControlWindow;
class IParameterProvider;
class ParameterInfo;

class ParameterActionRunner {
public:
    ~ParameterActionRunner();

    bool Execute(ControlWindow* window, const ParameterInfo& param, IParameterProvider* provider,
                 std::function<void()> completed);
    void ExecuteContextMenu(ControlWindow* window, const ParameterInfo& param, IParameterProvider* provider);

private:
    // Finished actions are dropped on the next run, never from inside their
    // own completion.
    void DropFinished();

    struct Running {
        std::unique_ptr<ParameterActionBase> action;
        bool finished = false;
    };
    std::vector<std::unique_ptr<Running>> running;
};

} // namespace ostra
