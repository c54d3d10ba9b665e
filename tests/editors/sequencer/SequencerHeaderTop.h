#pragma once
// Where the sequencer's rows begin in a screenshot of the main window, for
// window tests that find the sequencer's rows by their pixels.
#include "render/Theme.h"
#include "startup/ScreenshotColors.h"
#include "startup/X11Screenshot.h"

namespace ostra::testing {

// The top of the sequencer's first header row: the header column's shade
// where the ruler above it ends; -1 when there is none.
inline int SequencerHeaderTop(const Screenshot& shot)
{
    for (int y = 0; y < shot.height / 2; y++)
        if (Near(PixelAt(shot, 10, y), Theme::DarkGreyColor3, 1) &&
            Near(PixelAt(shot, 10, y + 4), Theme::DarkGreyColor3, 1))
            return y;
    return -1;
}

} // namespace ostra::testing
