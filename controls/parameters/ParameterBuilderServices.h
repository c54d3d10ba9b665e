#pragma once
// What the parameter control builder needs of the application above the
// toolkit: running the parameter actions of action buttons by class name and
// telling the program that an object was renamed. The toolkit knows neither
// the actions nor the application's events; the application implements this.
#include <functional>
#include <string>

namespace ostra {

class IParameterProvider;
class ParameterInfo;

class ParameterBuilderServices {
public:
    virtual ~ParameterBuilderServices() = default;

    // The image name of the action class (its own, else "Dialog").
    virtual std::string ParameterActionIcon(const std::string& className) const = 0;
    // Runs a new action of the description's class; `completed` is called once
    // the action has changed the model. False when no such class exists.
    virtual bool ExecuteParameterAction(const ParameterInfo& param, IParameterProvider* provider,
                                        std::function<void()> completed) = 0;
    // A right click on the action's button.
    virtual void ExecuteParameterActionContextMenu(const ParameterInfo& param, IParameterProvider* provider) = 0;
    // Views that show names refresh.
    virtual void RaiseObjectRenamed(IParameterProvider* provider) = 0;
};

} // namespace ostra
