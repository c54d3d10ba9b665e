#pragma once
// The platform cursors controls choose from. A null handle is the system's
// default arrow until the cursors are created.

struct GLFWcursor;

namespace ostra {

using CursorHandle = GLFWcursor*;

struct Cursors {
    static inline CursorHandle Default = nullptr;
    static inline CursorHandle SizeWE = nullptr;
    static inline CursorHandle SizeNS = nullptr;
    static inline CursorHandle Move = nullptr;
    static inline CursorHandle IBeam = nullptr;
    static inline CursorHandle PointingHand = nullptr;
};

} // namespace ostra
