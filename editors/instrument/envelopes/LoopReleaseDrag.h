#pragma once
// Where the loop and release markers land when one of them is dragged: the
// dragged one (0 the loop, 1 the release) goes to the new place; when both
// are set, it pushes the other along so the loop never passes the release.

namespace ostra {

struct LoopAndRelease {
    int loop;
    int release;
};

inline LoopAndRelease DragLoopOrRelease(int marker, int to, LoopAndRelease markers, bool bothSet)
{
    if (marker == 0)
        markers.loop = to;
    else
        markers.release = to;
    if (bothSet) {
        if (marker == 0 && markers.loop > markers.release)
            markers.release = markers.loop;
        else if (marker == 1 && markers.release < markers.loop)
            markers.loop = markers.release;
    }
    return markers;
}

} // namespace ostra
