/*
 * Creates parameter actions by class name, starts them and holds them in a list while they work.
 * The completion of an action started by Execute only marks its entry as finished; the next call
 * of either entry point erases it before it creates a new action.
 */
#include "app/panels/ParameterActionRunner.h"

#include "app/ParameterActionRegistry.h"
#include "model/parameters/ParameterInfo.h"

namespace ostra {

ParameterActionRunner::~ParameterActionRunner() = default;

void ParameterActionRunner::DropFinished()
{
    std::erase_if(running, [](const auto& r) { return r->finished; });
}

bool ParameterActionRunner::Execute(ControlWindow* window, const ParameterInfo& param, IParameterProvider* provider,
                                    std::function<void()> completed)
{
    DropFinished();
    auto action = ParameterActionRegistry::Create(param.CustomAction(), window, provider, &param);
    // No action for this name: completed is not called then, and the caller learns it from the
    // false result.
    if (!action)
        return false;
    auto entry = std::make_unique<Running>();
    // Entries live on the heap, so this pointer stays valid when the vector grows and moves its
    // elements.
    Running* raw = entry.get();
    entry->action = std::move(action);
    // Listed before it starts, so the runner already owns the action should it complete during the
    // call.
    running.push_back(std::move(entry));
    raw->action->ExecuteAsync([raw, completed = std::move(completed)] {
        raw->finished = true;
        if (completed)
            completed();
    });
    return true;
}

void ParameterActionRunner::ExecuteContextMenu(ControlWindow* window, const ParameterInfo& param,
                                               IParameterProvider* provider)
{
    DropFinished();
    auto action = ParameterActionRegistry::Create(param.CustomAction(), window, provider, &param);
    if (!action)
        return;
    auto entry = std::make_unique<Running>();
    entry->action = std::move(action);
    entry->action->ExecuteContextMenu();
    running.push_back(std::move(entry));
}

} // namespace ostra
