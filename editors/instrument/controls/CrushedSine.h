#pragma once
// Four periods of a test sine as the bit crusher would play it: sampled and
// held at the crushed rate and rounded to its levels, as x, y pairs across
// a width and height (larger samples lower on screen).
#include <vector>

namespace ostra {

void BuildCrushedSine(int bitDepth, int sampleRate, int width, int height, int numPoints, std::vector<float>& out);

} // namespace ostra
