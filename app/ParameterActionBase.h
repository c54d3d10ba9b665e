#pragma once
// A parameter edited by an action rather than a slider or a list: a button
// of a parameter panel that opens a picker, a dialog or an editor. An action
// object lives for one use: made when its button is clicked, dropped when
// it has finished.
#include <functional>

namespace ostra {

class ControlWindow;
class IParameterProvider;
class ParameterInfo;

class ParameterActionBase {
public:
    ParameterActionBase(ControlWindow* window, IParameterProvider* provider, const ParameterInfo* param)
        : window(window), provider(provider), param(param)
    {
    }
    virtual ~ParameterActionBase() = default;
    ParameterActionBase(const ParameterActionBase&) = delete;
    ParameterActionBase& operator=(const ParameterActionBase&) = delete;

    IParameterProvider* ParameterProvider() const { return provider; }

    // Runs the action; it calls the callback once it has changed the model,
    // and an action that changed nothing may never call it.
    virtual void ExecuteAsync(std::function<void()> callback) = 0;
    // A right click on the action's button.
    virtual void ExecuteContextMenu() {}

protected:
    ControlWindow* window;
    IParameterProvider* provider;
    const ParameterInfo* param;
};

} // namespace ostra
