#pragma once
// The look shared by every editor that draws one bar per frame: how opaque
// a bar is while idle or while its frame plays, and the band over the
// selected frames.
#include "render/CommandList.h"
#include "render/Theme.h"

namespace ostra::FrameBarLook {

constexpr int PlayingFillAlpha = 0x80;
constexpr int IdleFillAlpha = 0x20;
constexpr int SelectionBandAlpha = 0x10;

inline void FillSelectionBand(CommandList& c, float x0, float x1, int height)
{
    c.FillRectangle(x0, 0.0f, x1, float(height), Theme::LightGreyColor1.Transparent(SelectionBandAlpha));
}

} // namespace ostra::FrameBarLook
