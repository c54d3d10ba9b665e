#pragma once
// The piano roll's keyboard strip: rows as tall as the grid's, octaves as
// far as the grid shows, the wheel zooms the editor vertically.
#include "editors/pianoroll/PianoRoll.h"
#include "editors/pianoroll/VerticalPiano.h"

namespace ostra {

class PianoRoll::PianoRollPiano : public VerticalPiano {
public:
    PianoRollPiano(const ControlContext& ctx, PianoRoll& editor);

    int32_t NoteSizeY() const override { return pianoRoll.NoteSizeY(); }
    void GetMinMaxVisibleOctave(int32_t& first, int32_t& bound) const override;
    void OnRender(GraphicsBase& g) override;

protected:
    void OnMouseWheel(PointerEventArgs& e) override;

private:
    PianoRoll& pianoRoll;
};

} // namespace ostra
