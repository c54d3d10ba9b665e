#pragma once

namespace ostra {

class ParameterSet;

// Anything that has parameters: its kind's parameter set describes them.
// The provider handed to every description delegate is the object whose
// value is meant.
class IParameterProvider {
public:
    virtual ~IParameterProvider() = default;
    virtual ParameterSet& Parameters() const = 0;
};

} // namespace ostra
