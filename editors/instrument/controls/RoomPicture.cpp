/*
 * BuildRoomPicture sizes and centres the room first; the outline and wave builders then read that
 * rectangle back from the picture and append their points. The lists are cleared rather than
 * replaced, so a picture passed in again starts fresh.
 */
#include "editors/instrument/controls/RoomPicture.h"

#include <algorithm>
#include <cmath>

namespace ostra {

namespace {

// Below this the room is drawn as a plain rectangle.
constexpr float kNoDamp = 0.0001f;
// Even, so the last point of the left wall has no offset and closes the outline on its first
// corner.
constexpr int kSideSegments = 6;

void Append(std::vector<float>& points, float x, float y)
{
    points.push_back(x);
    points.push_back(y);
}

void BuildZigZagOutline(float damp, int height, RoomPicture& r)
{
    const int v = r.left, u = r.top, l = r.roomWidth, m = r.roomHeight;
    const float f = damp * kRoomMaxWonkiness * float(height);
    // An odd count puts a straight point in both corners; at least three so
    // a narrow room still has a wall to divide.
    const int n = std::max(3, (7 * l / m) | 1);
    // Odd points move inward by f and even ones stay on the wall. With damp 1 and height 100, f is
    // 5 pixels.
    auto offset = [f](int i) { return (i & 1) ? f : 0.0f; };
    for (int i = 0; i < n; i++)
        Append(r.outline, float(v + l * i / (n - 1)), float(u) + offset(i));
    // Starts at 1 because the top wall has already added this corner.
    for (int i = 1; i < kSideSegments; i++)
        Append(r.outline, float(v + l) - offset(i), float(u + m * i / kSideSegments));
    for (int i = 0; i < n; i++)
        Append(r.outline, float(v + l - l * i / (n - 1)), float(u + m) - offset(i));
    for (int i = 1; i <= kSideSegments; i++)
        Append(r.outline, float(v) + offset(i), float(u + m - m * i / kSideSegments));
}

void BuildWave(float stereoWidth, int height, RoomPicture& r)
{
    const int p = int(std::ceil(float(height) * 0.05f));
    const int k = r.roomWidth - 2 * p;
    // A single column would make the division by k - 1 below a division by zero.
    if (k < 2)
        return;
    const int inner = r.roomHeight - 2 * p;
    for (int j = 0; j < k; j++) {
        const float t = float(j) / float(k - 1);
        const float position = -4.0f * (1.0f - t) + 4.0f * t;
        // Each bump peaks at 1 where position meets plus or minus stereoWidth and falls off fast:
        // at a distance of 2 it is 0.75 to the 12th, about 0.03. At width 0 the two coincide.
        const float bump = std::max(std::pow(1.0f - std::abs(position - stereoWidth) * 0.125f, 12.0f),
                                    std::pow(1.0f - std::abs(position + stereoWidth) * 0.125f, 12.0f));
        r.wave.push_back(float(r.left + p + j));
        r.wave.push_back(float(r.top + p) + float(inner) * (0.5f + 0.5f * bump * std::cos(32.0f * position)));
    }
}

} // namespace

void BuildRoomPicture(float roomSize, float damp, float stereoWidth, int width, int height, RoomPicture& out)
{
    out.outline.clear();
    out.wave.clear();
    out.plainRectangle = false;
    // The room takes half the width at size 0 and 80% at size 1: 100 to 160 pixels of 200.
    out.roomWidth = int(std::floor(((1.0f - roomSize) * 0.5f + roomSize * 0.8f) * float(width)));
    out.roomHeight = int(std::floor(float(height) * 0.8f));
    out.left = (width - out.roomWidth) / 2;
    out.top = (height - out.roomHeight) / 2;
    // Must come before the outline, which divides by roomHeight.
    if (out.roomHeight < 2 || out.roomWidth < 2)
        return;
    if (std::abs(damp) < kNoDamp)
        out.plainRectangle = true;
    else
        BuildZigZagOutline(damp, height, out);
    BuildWave(stereoWidth, height, out);
}

} // namespace ostra
