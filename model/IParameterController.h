#pragma once
// Something that owns parameter values under a project-wide id: the project,
// songs, channels, instruments, generators, effects and samples. Only the
// identity is modelled so far; the parameter tables come later.
#include <cstdint>

#include "model/Color.h"

namespace ostra {

class IParameterController {
public:
    virtual ~IParameterController() = default;
    virtual int32_t Id() const = 0;
    virtual Color ParameterColor() const = 0;
};

} // namespace ostra
