#pragma once
// An animation the root container runs over one of its children.

namespace ostra {

class GraphicsBase;
class TopContainer;

class ControlTransition {
public:
    explicit ControlTransition(TopContainer& container) : container(&container) {}
    virtual ~ControlTransition() = default;

    virtual bool IsCrossDissolve() const { return true; }
    virtual void Start() { started = true; }
    // True when finished.
    virtual bool Tick(float) { return true; }
    virtual void Render(GraphicsBase&) {}
    bool Started() const { return started; }

protected:
    bool started = false;
    TopContainer* container;
};

} // namespace ostra
