/*
 * Holds the state of one handle: where it is, how it looks and which operation it belongs to.
 */
#pragma once
// A round handle a capture operation starts from when grabbed.
#include <cstdint>
#include <string>

#include "render/TextureAtlasRef.h"
#include "render/types/Color.h"
#include "render/types/Point.h"
#include "render/types/Rectangle.h"

namespace ostra {

class CaptureOperation;

class CaptureGizmo {
public:
    static constexpr Color SpringGreen = Color(0, 255, 127);

    // The radius is cut to a whole number: a scale of 1.5 gives 13, not 13.5.
    CaptureGizmo(CaptureOperation* op, float scale, TextureAtlasRef img)
        : Radius(int32_t(scale * 9.0f)), Image(img), Operation(op)
    {
    }
    virtual ~CaptureGizmo() = default;

    Rectangle DisplayBounds() const
    {
        // This is the square around the circle, so a hit test on it also accepts the corners.
        return Rectangle(DisplayPosition.x - Radius, DisplayPosition.y - Radius, 2 * Radius, 2 * Radius);
    }

    bool Active = false;
    bool Highlighted = false;
    Point DisplayPosition;
    Point VirtualPosition;
    Color GizmoColor = SpringGreen;
    int32_t Radius;
    std::string Text;
    TextureAtlasRef Image;
    // Not owned; the operation owns the gizmo through its own pointer.
    CaptureOperation* Operation;
};

} // namespace ostra
