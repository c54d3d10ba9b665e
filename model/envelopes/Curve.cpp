/*
 * Stores a curve as vertices joined by powered segments and evaluates it. AddVertex and
 * DeleteVertex change vertices and powers together, then SyncExponents rebuilds the exponent and
 * sign that evaluation reads. A lookup finds the segment for a time, turns the time into a
 * position 0..1, bends it in GetValueAtTimeInSegment and blends the two end values. Drawing and
 * the native layout use the same flatness test and the same mirroring of falling segments.
 */
#include "model/envelopes/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

constexpr float FlatThreshold = 0.001f;
constexpr float MinSegmentDuration = 1e-8f;

// The result is at least 1: power 0 gives 1, both 1 and -1 give 2, and 5 gives 32. The sign is
// lost here, so callers keep it separately.
float ExponentOfPower(float power)
{
    return std::exp2(std::fabs(power));
}

// The last power worked out on this thread, by the bits of its base and
// exponent. The envelopes of one voice often share their shape and their
// time (an FM voice's operators, each with the same ADSR, are updated one
// after the other at the same point of their curves), so the same power
// comes again at once; std::pow gives the same bits for the same bits.
struct LastPower {
    uint32_t base = 0, exponent = 0;
    float value = 1.0f; // pow(+0, +0)
};
thread_local LastPower lastPower;

uint32_t BitsOf(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// std::pow, which gives every float itself back at the exponent 1 (each of
// the 2^32 checked): straight segments, the power 0 of every ADSR segment,
// then need no call on each envelope update.
inline float PowerOf(float base, float exponent)
{
    if (exponent == 1.0f)
        return base;
    LastPower& last = lastPower;
    // Comparing bits instead of floats keeps +0 and -0 apart and lets a NaN match itself.
    const uint32_t baseBits = BitsOf(base), exponentBits = BitsOf(exponent);
    if (baseBits != last.base || exponentBits != last.exponent)
        last = {baseBits, exponentBits, std::pow(base, exponent)};
    return last.value;
}

void RequireRoom(std::span<float> out, int32_t count, int32_t needed)
{
    if (size_t(count + needed) > out.size())
        throw std::out_of_range("curve output span too short");
}

} // namespace

void Curve::Clear()
{
    vertices_.clear();
    pows_.clear();
    segmentShapes_.clear();
}

void Curve::SyncExponents()
{
    segmentShapes_.resize(pows_.size());
    for (size_t i = 0; i < pows_.size(); ++i)
        segmentShapes_[i] = {ExponentOfPower(pows_[i]), pows_[i] < 0};
}

void Curve::AddVertex(PointF point, float power, int32_t index)
{
    if (index > static_cast<int32_t>(vertices_.size()))
        throw std::out_of_range("curve vertex index past the end");
    if (index < 0)
        vertices_.push_back(point);
    else
        vertices_.insert(vertices_.begin() + index, point);
    // A lone vertex has no segment, so its power is dropped.
    if (vertices_.size() < 2)
        return;
    // Inserting at 1 puts the power at 1, for the segment leaving the new vertex, while power 0
    // stays with the segment before it. With three vertices and two powers, index 3 is cut to 2,
    // which appends.
    if (index < 0)
        pows_.push_back(power);
    else
        pows_.insert(pows_.begin() + std::min<size_t>(size_t(index), pows_.size()), power);
    SyncExponents();
}

// The index must name an existing vertex, since erase does not check it.
void Curve::DeleteVertex(int32_t index)
{
    vertices_.erase(vertices_.begin() + index);
    if (vertices_.size() < 2) {
        pows_.clear();
        segmentShapes_.clear();
        return;
    }
    // Deleting the last vertex removes the power of the segment that ended
    // at it, so every remaining segment keeps exactly one power.
    pows_.erase(pows_.begin() + std::min<size_t>(size_t(index), pows_.size() - 1));
    SyncExponents();
}

void Curve::SetVertex(int32_t index, PointF point, bool notify, bool /*final*/)
{
    // The point is a local copy that handlers get by reference, so what they change is what is
    // stored below.
    if (notify)
        VertexChanging.Raise(index, point);
    vertices_.at(size_t(index)) = point;
}

int32_t Curve::FindVertexAtTime(float time, float tolerance) const
{
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (std::fabs(vertices_[i].x - time) < tolerance)
            return int32_t(i);
    return -1;
}

int32_t Curve::FindVertex(PointF point, float tolerance) const
{
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (PointF::Distance(vertices_[i], point) < tolerance)
            return int32_t(i);
    return -1;
}

bool Curve::IsSegmentFlat(int32_t index, bool zeroPowerCounts) const
{
    // Smooth step bends even a segment of power 0, so the power alone proves it straight only
    // without smooth step.
    if (zeroPowerCounts && !smoothStep_ && std::fabs(pows_[size_t(index)]) < FlatThreshold)
        return true;
    const PointF a = vertices_[size_t(index)];
    const PointF b = vertices_[size_t(index) + 1];
    return std::fabs(b.x - a.x) < FlatThreshold || std::fabs(b.y - a.y) < FlatThreshold;
}

float Curve::GetValueAtTimeInSegment(int32_t index, float t) const
{
    const SegmentShape shape = segmentShapes_[size_t(index)];
    if (smoothStep_)
        t = t * t * (3.0f - 2.0f * t);
    const bool falling = vertices_[size_t(index) + 1].y < vertices_[size_t(index)].y;
    // Makes a positive power sag whichever way the segment runs. With power 1 the exponent is 2:
    // at t 0.5 a rising segment gives 0.25 and a falling one 0.75, so between the levels 0 and 1
    // both stand at 0.25.
    if (shape.negativePower != falling)
        return 1.0f - PowerOf(1.0f - t, shape.exponent);
    return PowerOf(t, shape.exponent);
}

int32_t Curve::GetSegmentAtTime(float time) const
{
    // Both ends count and the earlier segment wins, so at a jump (two vertices at one time) the
    // result is the level before the jump.
    for (size_t i = 0; i + 1 < vertices_.size(); ++i)
        if (vertices_[i].x <= time && time <= vertices_[i + 1].x)
            return int32_t(i);
    return -1;
}

float Curve::GetValueAtTime(float time) const
{
    const int32_t i = GetSegmentAtTime(time);
    if (i < 0)
        return 0.0f;
    const PointF a = vertices_[size_t(i)];
    const PointF b = vertices_[size_t(i) + 1];
    // The lower bound keeps a vertical segment from dividing by zero.
    float t = (time - a.x) / std::max(MinSegmentDuration, b.x - a.x);
    if (!IsSegmentFlat(i, true))
        t = GetValueAtTimeInSegment(i, t);
    return (1.0f - t) * a.y + t * b.y;
}

PointF Curve::GetPowVertexPosition(int32_t index) const
{
    const float x = (vertices_.at(size_t(index)).x + vertices_.at(size_t(index) + 1).x) * 0.5f;
    return {x, GetValueAtTime(x)};
}

// Only segment 0 writes its start point, so the output of segments 0, 1, 2 in order joins into one
// strip without doubled joints. One call writes at most 48 floats.
int32_t Curve::SubdivideSegment(int32_t index, std::span<float> out, float scale, float bias) const
{
    const PointF a = vertices_.at(size_t(index));
    const PointF b = vertices_.at(size_t(index) + 1);
    int32_t count = 0;
    auto write = [&](float x, float y) {
        RequireRoom(out, count, 2);
        out[size_t(count)] = x;
        out[size_t(count) + 1] = y * scale + bias;
        count += 2;
    };
    if (index == 0)
        write(a.x, a.y);
    if (std::fabs(b.x - a.x) < 1e-4f && std::fabs(b.y - a.y) < 1e-4f)
        return count;
    if (IsSegmentFlat(index, true)) {
        write(b.x, b.y);
        return count;
    }
    const float power = pows_[size_t(index)];
    // The negated range test rejects NaN too, and it keeps the row indices below within 0..10.
    if (!(power >= MinPower && power <= MaxPower))
        throw std::out_of_range("curve power outside -5..5");
    const auto& row = SubdivisionSamples[smoothStep_ ? 1 : 0];
    // A fractional power blends the sample rows of its two whole neighbours: -1.5 takes rows 3 and
    // 4 with f = 0.5.
    const float low = std::floor(power);
    const auto& first = row[size_t(int(low) + 5)];
    const auto& second = row[size_t(int(std::ceil(power)) + 5)];
    const float f = power - low;
    const bool falling = b.y < a.y;
    // A falling segment mirrors a rising one in time, so its row is read backwards and each
    // position becomes 1 - t.
    for (int j = 1; j < SubdivisionCount; ++j) {
        const size_t k = size_t(falling ? SubdivisionCount - 1 - j : j);
        float t = (1.0f - f) * first[k] + f * second[k];
        if (falling)
            t = 1.0f - t;
        const float s = GetValueAtTimeInSegment(index, t);
        write(b.x * t + (1.0f - t) * a.x, b.y * s + (1.0f - s) * a.y);
    }
    return count;
}

// Writes one header float, whose sign tells whether smooth step is on, then four floats per
// vertex: three vertices fill 13 floats and return 12. When room is short n shrinks, and the final
// record still takes the curve's last vertex.
int32_t Curve::BuildNativeCurve(std::span<float> out) const
{
    if (vertices_.empty() || out.size() < 5)
        throw std::out_of_range("native curve needs a vertex and at least 5 floats");
    const int32_t n = std::min(int32_t((out.size() - 1) / 4), int32_t(vertices_.size()));
    out[0] = smoothStep_ ? -float(n) : float(n);
    for (int32_t i = 0; i + 1 < n; ++i) {
        const PointF a = vertices_[size_t(i)];
        const PointF b = vertices_[size_t(i) + 1];
        const float power = pows_[size_t(i)];
        float exponent = ExponentOfPower(power);
        // The same mirroring choice as in GetValueAtTimeInSegment, carried by the sign because the
        // exponent itself is at least 1.
        if ((power < 0) != (a.y > b.y))
            exponent = -exponent;
        // The lower bound keeps the rate positive, which leaves its sign free to mark a flat
        // segment.
        float rate = 1.0f / std::max(MinSegmentDuration, b.x - a.x);
        if (IsSegmentFlat(i, true))
            rate = -rate;
        float* segment = &out[size_t(4 * i + 1)];
        segment[0] = a.x;
        segment[1] = a.y;
        segment[2] = exponent;
        segment[3] = rate;
    }
    const PointF last = vertices_.back();
    float* end = &out[size_t(4 * n - 3)];
    end[0] = last.x;
    end[1] = last.y;
    end[2] = 0.0f;
    end[3] = 0.0f;
    return 4 * n;
}

bool Curve::ClampToRange(float min, float max)
{
    bool changed = false;
    for (auto& vertex : vertices_) {
        // With this argument order a NaN level becomes min and counts as a change.
        const float clamped = std::min(max, std::max(min, vertex.y));
        if (clamped != vertex.y) {
            vertex.y = clamped;
            changed = true;
        }
    }
    return changed;
}

// Handlers of VertexChanging are not copied; a copy that needs them must subscribe its own.
std::unique_ptr<Curve> Curve::Clone() const
{
    auto copy = std::make_unique<Curve>();
    copy->smoothStep_ = smoothStep_;
    copy->vertices_ = vertices_;
    copy->pows_ = pows_;
    copy->segmentShapes_ = segmentShapes_;
    return copy;
}

// The tolerance applies to the powers; vertices are compared within a fixed 1e-4.
bool Curve::IsIdenticalTo(const Curve& other, float tolerance) const
{
    if (smoothStep_ != other.smoothStep_ || vertices_.size() != other.vertices_.size() ||
        pows_.size() != other.pows_.size())
        return false;
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (std::fabs(vertices_[i].x - other.vertices_[i].x) > 1e-4f ||
            std::fabs(vertices_[i].y - other.vertices_[i].y) > 1e-4f)
            return false;
    for (size_t i = 0; i < pows_.size(); ++i)
        if (std::fabs(pows_[i] - other.pows_[i]) > tolerance)
            return false;
    return true;
}

void Curve::Serialize(ProjectBuffer& buffer)
{
    // A load that fails half way still leaves every power with its exponent.
    try {
        buffer.Serialize(smoothStep_);
        buffer.InitializeList(vertices_, [&](PointF& vertex) { buffer.Serialize(vertex); });
        buffer.InitializeList(pows_, [&](float& power) { buffer.Serialize(power); });
        // The repair waits for both lists, because the number of powers follows from the number of
        // vertices.
        if (buffer.IsReading())
            RepairPowers();
    } catch (...) {
        SyncExponents();
        throw;
    }
    SyncExponents();
}

void Curve::RepairPowers()
{
    const size_t segments = vertices_.size() < 2 ? 0 : vertices_.size() - 1;
    // Missing powers become straight segments and surplus ones are cut. After that a stored 7
    // becomes 5, and NaN or infinity becomes 0.
    pows_.resize(segments, 0.0f);
    for (auto& power : pows_)
        power = std::isfinite(power) ? std::clamp(power, MinPower, MaxPower) : 0.0f;
}

} // namespace ostra
