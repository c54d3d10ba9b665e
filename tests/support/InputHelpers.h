#pragma once
// Pointer, wheel and key input for headless tests, through the window's own
// routing (targets picked as the real window picks them).
#include "support/FakeWindow.h"

namespace ostra::testing {

// GLFW button numbers: 0 left, 1 right, 2 middle.
inline void MoveTo(FakeWindow& w, Point p) { w.input.OnCursorPos(p.x, p.y); }

inline void Press(FakeWindow& w, Point p, int button = 0)
{
    MoveTo(w, p);
    w.heldButtons |= 1 << button;
    w.input.OnMouseButton(button, 1, 0);
}

inline void Release(FakeWindow& w, int button = 0)
{
    w.heldButtons &= ~(1 << button);
    w.input.OnMouseButton(button, 0, 0);
}

inline void Click(FakeWindow& w, Point p, int button = 0)
{
    Press(w, p, button);
    Release(w, button);
}

inline void Wheel(FakeWindow& w, Point p, double dx, double dy)
{
    MoveTo(w, p);
    w.input.OnScroll(dx, dy);
}

inline void KeyDown(FakeWindow& w, Keys key, int mods = 0) { w.input.OnKey(int(key), 0, 1, mods); }
inline void KeyUp(FakeWindow& w, Keys key, int mods = 0) { w.input.OnKey(int(key), 0, 0, mods); }
inline void TypeKey(FakeWindow& w, Keys key, int mods = 0)
{
    KeyDown(w, key, mods);
    KeyUp(w, key, mods);
}

} // namespace ostra::testing
