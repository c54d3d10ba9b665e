#pragma once
// The fixed table of light colours that songs, channels, instruments and
// samples take their colours from. Only the model's part lives here so far:
// the rotation of new colours, snapping to the table, and the rotation's
// place in undo snapshots.
#include <array>
#include <cstdint>

#include "model/base/Color.h"

namespace ostra {

class ProjectBuffer;

class Palette {
public:
    static constexpr int NumHues = 17;
    static constexpr int NumShades = 2;
    static constexpr int NumColors = NumHues * NumShades;

    static Color GetRandomColor();
    static Color GetClosestMatchingColor(Color color);
    static void Serialize(ProjectBuffer& buffer);
    // hue + 17 x shade of the exact match, or -1.
    static int GetColorIndex(Color color);
    // Hue index / 17, shade index % 2: not the inverse of GetColorIndex, but
    // the lookup the program's one caller relies on.
    static Color GetColorFromIndex(int index);

    static Color ColorAt(int hue, int shade);
    static int32_t RotationIndex() { return nextColorIdx_; }
    static void SetRotationIndex(int32_t index) { nextColorIdx_ = index; }

private:
    static inline int32_t nextColorIdx_ = 13;
};

} // namespace ostra
