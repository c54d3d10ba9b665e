#pragma once
// The editor's envelope-to-pixel mapping with its inputs read once, for the
// loops over thousands of vertices and handles: the same arithmetic as
// EnvelopeEditor::EnvelopeToPixel, without a range lookup per point.
#include <cmath>

#include "editors/instrument/envelopes/EnvelopeEditor.h"
#include "model/envelopes/Envelope.h"

namespace ostra {

struct CurveViewportPixelMapping {
    explicit CurveViewportPixelMapping(const EnvelopeEditor& editor)
        : width(float(editor.GetViewport().Width())),
          baseScaleX(editor.GetViewport().BaseScaleX()),
          zoomX(editor.ZoomX()),
          scrollX(editor.ScrollX()),
          valueHeight(float(editor.GetViewport().Height()) - 2.0f * float(editor.TopDownMargins())),
          margin(float(editor.TopDownMargins())),
          zoomY(editor.ZoomY()),
          scrollY(editor.ScrollY())
    {
        if (const Envelope* envelope = editor.EditedEnvelope()) {
            gridMin = envelope->MinGridValue();
            gridMax = envelope->MaxGridValue();
        }
    }

    int X(float time) const { return int(std::nearbyint(width * (time * baseScaleX * zoomX))) - scrollX; }
    int Y(float value) const
    {
        const float t = (value - gridMin) / (gridMax - gridMin);
        return int(std::nearbyint(valueHeight * zoomY * (1.0f - t) + margin)) - scrollY;
    }
    Point Of(PointF p) const { return Point(X(p.x), Y(p.y)); }

    float width, baseScaleX, zoomX;
    int scrollX;
    float valueHeight, margin, zoomY;
    int scrollY;
    float gridMin = 0.0f, gridMax = 1.0f;
};

} // namespace ostra
