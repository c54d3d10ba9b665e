#pragma once
// A control made by class name for a parameter that needs more than a row
// (an algorithm diagram, an equalizer curve). The host sizes it from its row
// count and wires the parameter controls it contains like its own.
#include <vector>

namespace ostra {

class Control;

class IParameterCustomControl {
public:
    virtual ~IParameterCustomControl() = default;
    virtual int NumSlotsHeight() const { return 4; }
    virtual std::vector<Control*> SubControls() const { return {}; }
};

} // namespace ostra
