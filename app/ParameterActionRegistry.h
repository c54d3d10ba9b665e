#pragma once
// Creation of parameter actions by the class name a parameter description
// holds. Each action registers itself in its own source file:
//     static const bool registered = RegisterParameterAction<SoundFontAction>("SoundFontAction", "SoundFont");
// A name that was never registered makes no action.
#include <memory>
#include <string>

#include "app/ParameterActionBase.h"

namespace ostra {

class ParameterActionRegistry {
public:
    using Factory = std::unique_ptr<ParameterActionBase> (*)(ControlWindow*, IParameterProvider*,
                                                             const ParameterInfo*);
    // The image of an action button whose class names none.
    static constexpr const char* DefaultIcon = "Dialog";

    // False when the name is taken (the first registration stays).
    static bool Register(const std::string& className, Factory factory, const char* icon = nullptr);
    static bool Contains(const std::string& className);
    static std::unique_ptr<ParameterActionBase> Create(const std::string& className, ControlWindow* window,
                                                       IParameterProvider* provider, const ParameterInfo* param);
    static std::string Icon(const std::string& className);
};

template <typename Action>
bool RegisterParameterAction(const char* className, const char* icon = nullptr)
{
    return ParameterActionRegistry::Register(
        className,
        [](ControlWindow* window, IParameterProvider* provider,
           const ParameterInfo* param) -> std::unique_ptr<ParameterActionBase> {
            return std::make_unique<Action>(window, provider, param);
        },
        icon);
}

} // namespace ostra
