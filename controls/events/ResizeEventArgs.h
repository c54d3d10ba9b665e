#pragma once
// A size change; AutoResize marks changes made by the parent's anchor layout.

namespace ostra {

struct ResizeEventArgs {
    ResizeEventArgs(int oldWidth, int oldHeight, int newWidth, int newHeight, bool autoResize)
        : OldWidth(oldWidth), NewWidth(newWidth), OldHeight(oldHeight), NewHeight(newHeight), AutoResize(autoResize)
    {
    }

    int OldWidth;
    int NewWidth;
    int OldHeight;
    int NewHeight;
    bool AutoResize;
};

} // namespace ostra
