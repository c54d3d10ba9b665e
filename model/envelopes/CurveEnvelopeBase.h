#pragma once
// The envelope kinds whose shape is a Curve (ADSR and curve envelopes).
#include "model/envelopes/Curve.h"
#include "model/envelopes/Envelope.h"

namespace ostra {

class CurveEnvelopeBase : public Envelope {
public:
    using Envelope::Envelope;

    Curve& GetCurve() { return curve_; }
    const Curve& GetCurve() const { return curve_; }

    virtual int32_t FindVertex(PointF point, float tolerance) const { return curve_.FindVertex(point, tolerance); }
    virtual void AddVertex(PointF point, float power, int32_t index) { curve_.AddVertex(point, power, index); }
    virtual void DeleteVertex(int32_t index) { curve_.DeleteVertex(index); }
    // Records that the shape no longer matches a preset.
    virtual void MarkCustomPreset() {}

    // Clamps every value to the parameter's range; a change marks the shape
    // custom.
    bool ClampValuesToRange() override;
    void Serialize(ProjectBuffer& buffer) override;

protected:
    Curve curve_;
    // Whether the last load had to clamp the stored curve into range.
    bool clampedWhileLoading_ = false;
};

} // namespace ostra
