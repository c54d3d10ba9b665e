#pragma once
// Stands for a custom parameter control whose class is not in the program
// yet: four rows high, it shows the class name, and the first use of each
// name logs a warning.
#include <string>

#include "controls/Control.h"
#include "controls/parameters/IParameterCustomControl.h"

namespace ostra {

class PlaceholderCustomControl : public Control, public IParameterCustomControl {
public:
    PlaceholderCustomControl(const ControlContext& ctx, std::string className);

    const std::string& ClassName() const { return className; }
    void OnRender(GraphicsBase& g) override;

private:
    std::string className;
};

} // namespace ostra
