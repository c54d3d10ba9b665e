#pragma once
// Creation of custom parameter controls by the class name a parameter
// description holds. Each class registers itself in its own source file:
//     static const bool registered = RegisterParameterCustomControl<FmAlgorithmControl>("FmAlgorithmControl");
// A name nobody registered makes no control: the row is left out and the
// name is logged as an error, once.
#include <memory>
#include <string>
#include <vector>

#include "render/window/ControlContext.h"

namespace ostra {

class Control;
class IParameterProvider;
class ParameterInfo;

class ParameterCustomControlRegistry {
public:
    // The control must also be an IParameterCustomControl.
    using Factory = std::unique_ptr<Control> (*)(const ControlContext&, IParameterProvider*, const ParameterInfo&);

    // False when the name is taken (the first registration stays).
    static bool Register(const std::string& className, Factory factory);
    static bool Contains(const std::string& className);
    static std::vector<std::string> Names();
    // None for a name nobody registered.
    static std::unique_ptr<Control> Create(const std::string& className, const ControlContext& ctx,
                                           IParameterProvider* provider, const ParameterInfo& param);
};

template <typename T>
bool RegisterParameterCustomControl(const char* className)
{
    return ParameterCustomControlRegistry::Register(
        className, [](const ControlContext& ctx, IParameterProvider* provider,
                      const ParameterInfo& param) -> std::unique_ptr<Control> {
            return std::make_unique<T>(ctx, provider, param);
        });
}

} // namespace ostra
