/*
 * Converts envelope times and values to viewport pixels and back, using the viewport's size, the
 * zoom and the scroll. The two directions invert each other except for rounding and the optional
 * clamp. The viewport must exist, and its usable size, the zoom and the grid range must not be
 * zero.
 */
#include "editors/instrument/envelopes/EnvelopeEditor.h"

#include <algorithm>
#include <cmath>

#include "model/envelopes/Envelope.h"

namespace ostra {

namespace {

// Pixel columns and rows round half to even, as the grids do.
int RoundHalfToEven(float x) { return int(std::nearbyint(x)); }

} // namespace

// With no envelope bound the range is the unit range.
float EnvelopeEditor::GridMinValue() const { return envelope ? envelope->MinGridValue() : 0.0f; }
float EnvelopeEditor::GridMaxValue() const { return envelope ? envelope->MaxGridValue() : 1.0f; }
// The grid range places values on screen, whereas this range limits what PixelYToEnvelope may
// return when it clamps.
float EnvelopeEditor::ValueMinValue() const { return envelope ? envelope->MinValue() : 0.0f; }
float EnvelopeEditor::ValueMaxValue() const { return envelope ? envelope->MaxValue() : 1.0f; }

// For a width of 800, base scale 0.01, zoom 2 and scroll 60, x = 10 lands on 160 - 60 = 100.
int EnvelopeEditor::EnvelopeToPixelX(float x) const
{
    return RoundHalfToEven(float(viewport->Width()) * (x * viewport->BaseScaleX() * zoomX)) - ScrollX();
}

// Larger values lie higher up. For a height of 220, margins of 10, zoom 1, no scroll and a range
// of 0 to 1, the value 0.25 lands on 200 * 0.75 + 10 = 160. The margin is added after the zoom, so
// it keeps its size.
int EnvelopeEditor::EnvelopeToPixelY(float value) const
{
    const float m = float(topDownMargins);
    const float t = (value - GridMinValue()) / (GridMaxValue() - GridMinValue());
    return RoundHalfToEven((float(viewport->Height()) - 2.0f * m) * zoomY * (1.0f - t) + m) - ScrollY();
}

float EnvelopeEditor::PixelXToEnvelope(int px) const
{
    return float(px + ScrollX()) / (zoomX * float(viewport->Width()) * viewport->BaseScaleX());
}

// A pixel inside a margin gives a value beyond the grid range unless clamp is set.
float EnvelopeEditor::PixelYToEnvelope(int py, bool clamp) const
{
    const float m = float(topDownMargins);
    const float t = 1.0f - (float(py + ScrollY()) - m) / ((float(viewport->Height()) - 2.0f * m) * zoomY);
    const float value = GridMinValue() + t * (GridMaxValue() - GridMinValue());
    return clamp ? std::clamp(value, ValueMinValue(), ValueMaxValue()) : value;
}

} // namespace ostra
