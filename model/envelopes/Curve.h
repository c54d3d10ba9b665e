#pragma once
// A breakpoint curve: vertices (time, value) joined by segments, each shaped
// by its own power (0 straight, positive sags below the line, negative
// bulges above it, range -5..5). Behind ADSR and curve envelopes; the FM
// voices read it in a compact native layout and the curve editor flattens it
// into line strips.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/base/Event.h"
#include "model/project/IProjectSerializable.h"
#include "model/base/PointF.h"

namespace ostra {


class Curve : public IProjectSerializable {
public:
    using VertexChangingDelegate = Event<int32_t, PointF&>::Handler;

    static constexpr float MinPower = -5.0f;
    static constexpr float MaxPower = 5.0f;
    static constexpr int32_t SubdivisionCount = 24;
    using SubdivisionArray = std::array<float, SubdivisionCount>;
    // [smooth-step off, on][power -5..5]: positions in 0..1, denser where
    // the shaped segment bends most.
    static const std::array<std::array<SubdivisionArray, 11>, 2> SubdivisionSamples;

    Curve() = default;
    Curve(const Curve&) = delete;
    Curve& operator=(const Curve&) = delete;

    // Raised by a notifying SetVertex with (vertex index, the new point);
    // handlers may adjust the point before it is stored.
    Event<int32_t, PointF&> VertexChanging;

    const std::vector<PointF>& Vertices() const { return vertices_; }
    std::vector<PointF>& Vertices() { return vertices_; }
    const std::vector<float>& Powers() const { return pows_; }
    bool SmoothStep() const { return smoothStep_; }
    void SetSmoothStep(bool on) { smoothStep_ = on; }

    void Clear();
    // Index -1 appends. The power shapes the segment that starts at the
    // inserted vertex (or, when appending, the segment ending at it).
    void AddVertex(PointF point, float power, int32_t index = -1);
    void DeleteVertex(int32_t index);
    void SetVertex(int32_t index, PointF point, bool notify = true, bool final = true);
    void SetPower(int32_t index, float power)
    {
        pows_.at(size_t(index)) = power;
        SyncExponents();
    }

    int32_t FindVertexAtTime(float time, float tolerance) const;
    int32_t FindVertex(PointF point, float tolerance) const;
    bool IsSegmentFlat(int32_t index, bool zeroPowerCounts) const;
    // The shaped position in 0..1 for a linear position t in 0..1.
    float GetValueAtTimeInSegment(int32_t index, float t) const;
    int32_t GetSegmentAtTime(float time) const;
    // 0 outside the curve.
    float GetValueAtTime(float time) const;
    PointF GetPowVertexPosition(int32_t index) const;

    // Writes (x, y * scale + bias) pairs for drawing; returns the float count.
    int32_t SubdivideSegment(int32_t index, std::span<float> out, float scale = 1.0f, float bias = 0.0f) const;
    // The layout the DSP library reads for FM operator curves; returns the
    // float count after the header.
    int32_t BuildNativeCurve(std::span<float> out) const;

    // Clamps every value without notification; true when any was outside.
    bool ClampToRange(float min, float max);
    std::unique_ptr<Curve> Clone() const;
    bool IsIdenticalTo(const Curve& other, float tolerance) const;

    void Serialize(ProjectBuffer& buffer) override;
    void ValidateIntegrity(bool /*allowEmpty*/) const {}

private:
    // Makes a curve read from a file safe to evaluate: one power per
    // segment, each finite and within -5..5.
    void RepairPowers();
    // Recomputes segmentShapes_ after any change of pows_.
    void SyncExponents();

    std::vector<PointF> vertices_;
    std::vector<float> pows_;
    // What each segment's power stands for when the segment is evaluated:
    // its exponent and its sign. Kept with the powers (SyncExponents), and
    // all that evaluating a segment reads of them: envelopes evaluate
    // segments on every update of every voice, with the curve out of the
    // cache, so one array is read instead of two.
    struct SegmentShape {
        float exponent;
        bool negativePower;
    };
    std::vector<SegmentShape> segmentShapes_;
    bool smoothStep_ = false;
};

} // namespace ostra
