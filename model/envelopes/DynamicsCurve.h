#pragma once
// A two-point clamped line that scales an envelope or changes its rate by
// velocity, key or after-touch. x0 <= x1 is kept by the setters.
#include "model/project/IProjectSerializable.h"
#include "model/base/PointF.h"

namespace ostra {

class DynamicsCurve : public IProjectSerializable {
public:
    DynamicsCurve() = default;
    DynamicsCurve(float x0, float y0, float x1, float y1) : p0_{x0, y0}, p1_{x1, y1} {}

    float Evaluate(float x) const;

    PointF Point0() const { return p0_; }
    PointF Point1() const { return p1_; }
    void SetPoint0(PointF point);
    void SetPoint1(PointF point);
    PointF GetPoint(int index) const { return index == 0 ? p0_ : p1_; }
    void SetPoint(int index, PointF point) { index == 0 ? SetPoint0(point) : SetPoint1(point); }

    void Serialize(ProjectBuffer& buffer) override;

private:
    PointF p0_;
    PointF p1_;
};

} // namespace ostra
