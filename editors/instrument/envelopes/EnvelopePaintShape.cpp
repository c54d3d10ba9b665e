/*
 * Holds the point lists of the paint shapes and hands them out by shape number.
 */
#include "editors/instrument/envelopes/EnvelopePaintShape.h"

namespace ostra {

std::array<LocalizedString, EnvelopePaintShape::Count> EnvelopePaintShape::LocalizedNames;

const LocalizedTexts EnvelopePaintShape::Texts{
    "EnvelopePaintShape", {LocalizedArray("LocalizedNames", LocalizedNames.data(), LocalizedNames.size())}};

namespace {

constexpr PointF StepPoints[] = {{0.0f, 1.0f}, {1.0f, 1.0f}};
// Two points share x 0.5, which makes a vertical drop: the value is 1 up to the middle and 0 from
// there on.
constexpr PointF HalfPoints[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
constexpr PointF SawUpPoints[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
constexpr PointF SawDownPoints[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
constexpr PointF TrianglePoints[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};

} // namespace

// The result is a view of a constant array, so it stays valid after the call and nobody frees it.
std::span<const PointF> EnvelopePaintShape::Shape(int shape)
{
    switch (shape) {
    case Step:
        return StepPoints;
    case Half:
        return HalfPoints;
    case SawUp:
        return SawUpPoints;
    case SawDown:
        return SawDownPoints;
    case Triangle:
        return TrianglePoints;
    default:
        return {};
    }
}

} // namespace ostra
