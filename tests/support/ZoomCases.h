#pragma once
// The zoom an editor keeps when it is asked for one on both axes, and the
// virtual height that follows from the vertical zoom: the value range is
// stretched, the empty bands above and below it are not.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace ostra::testing {

struct ZoomCase {
    float asked, x, y;
};

template <class Editor>
void ExpectZoomKept(Editor& editor, const ZoomCase& zoom, int32_t viewHeight)
{
    SCOPED_TRACE(::testing::Message() << "zoom asked " << zoom.asked);
    editor.SetZoomX(zoom.asked);
    editor.SetZoomY(zoom.asked);
    EXPECT_FLOAT_EQ(editor.ZoomX(), zoom.x);
    EXPECT_FLOAT_EQ(editor.ZoomY(), zoom.y);
    const int32_t m = editor.TopDownMargins();
    EXPECT_EQ(editor.VirtualSizeY(), int32_t(std::trunc((viewHeight - 2.0 * m) * zoom.y + 2 * m - 1)));
}

} // namespace ostra::testing
