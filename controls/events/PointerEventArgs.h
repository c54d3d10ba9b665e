/*
 * Holds a mouse or touch event in one shape, so handlers read position, buttons and marks the same
 * way for both. Each constructor fills the fields of its own kind of event and leaves the rest at
 * their defaults. The marks start false, and the methods here set them but do not clear them.
 */
#pragma once
// One delivered pointer event. Handlers mark it instead of stopping the
// routing; later steps read the marks.
#include <cstdint>

#include "render/types/Point.h"
#include "render/types/PointF.h"

namespace ostra {

class PointerEventArgs {
public:
    // These are bits of a mask: a value of 5 makes both Left() and Middle() true.
    static constexpr int ButtonLeft = 1;
    static constexpr int ButtonRight = 2;
    static constexpr int ButtonMiddle = 4;

    PointerEventArgs(int btns, Point p, bool t, float sx = 0.0f, float sy = 0.0f)
        : touchCount(1), buttons(btns), pos(p), scrollX(sx), scrollY(sy), touch(t)
    {
    }
    // The touch-only constructors report the left button, so code that tests Left() accepts touch
    // as well.
    PointerEventArgs(Point p, float scale, float scaleX, float scaleY)
        : touchCount(1), buttons(ButtonLeft), pos(p), touch(true), touchScale(scale), touchScaleX(scaleX),
          touchScaleY(scaleY)
    {
    }
    PointerEventArgs(Point p, PointF velocity)
        : touchCount(1), buttons(ButtonLeft), pos(p), touch(true), flingVelocity(velocity)
    {
    }
    PointerEventArgs(Point p, int id, int count)
        : touchId(id), touchCount(count), buttons(ButtonLeft), pos(p), touch(true)
    {
    }

    bool Left() const { return (buttons & ButtonLeft) != 0; }
    bool Right() const { return (buttons & ButtonRight) != 0; }
    bool Middle() const { return (buttons & ButtonMiddle) != 0; }
    int X() const { return pos.x; }
    int Y() const { return pos.y; }
    Point Position() const { return pos; }
    int TouchId() const { return touchId; }
    int TouchCount() const { return touchCount; }
    int Buttons() const { return buttons; }
    float ScrollX() const { return scrollX; }
    float ScrollY() const { return scrollY; }
    PointF FlingVelocity() const { return flingVelocity; }
    float FlingVelocityX() const { return flingVelocity.x; }
    float FlingVelocityY() const { return flingVelocity.y; }
    float TouchScale() const { return touchScale; }
    float TouchScaleX() const { return touchScaleX; }
    float TouchScaleY() const { return touchScaleY; }
    bool IsTouchEvent() const { return touch; }
    bool IsFakeLongPress() const { return fakeLongPress; }
    bool IsRightClickDelayed() const { return delay; }
    bool Handled() const { return handled; }
    bool ContainerHandled() const { return containerHandled; }

    void MarkHandled() { handled = true; }
    void MarkContainerHandled() { containerHandled = true; }
    void DelayRightClick() { delay = true; }
    void MarkAsFakeLongpress() { fakeLongPress = true; }
    // Replaces the whole mask instead of adding to it: 5 changed to 2 leaves only Right() true.
    void ChangeButton(int button) { buttons = button; }
    // The copy keeps the marks made so far but is independent afterwards. Marking it does not mark
    // the original, so a caller that needs the outcome must carry it back.
    PointerEventArgs CloneWithNewPosition(Point p) const
    {
        PointerEventArgs copy = *this;
        copy.pos = p;
        return copy;
    }

    int touchId = 0;
    int touchCount = 0;
    int buttons = 0;
    Point pos;
    float scrollX = 0.0f;
    float scrollY = 0.0f;
    bool delay = false;
    bool handled = false;
    bool containerHandled = false;
    bool touch = false;
    bool fakeLongPress = false;
    float touchScale = 0.0f;
    float touchScaleX = 0.0f;
    float touchScaleY = 0.0f;
    PointF flingVelocity;
};

} // namespace ostra
