#pragma once
// A sample of the project. Minimal so far: identity, name and colour.
#include <cstdint>
#include <string>

#include "model/Color.h"
#include "model/IParameterController.h"
#include "model/IProjectSerializable.h"

namespace ostra {

class Sample : public IParameterController, public IProjectSerializable {
public:
    Sample() = default;
    Sample(int32_t id, std::string name);

    int32_t Id() const override { return id_; }
    Color ParameterColor() const override { return color_; }
    const std::string& Name() const { return name_; }
    Color GetColor() const { return color_; }

    void Serialize(ProjectBuffer& buffer) override;

private:
    int32_t id_ = -1;
    std::string name_;
    Color color_;
};

} // namespace ostra
