#pragma once
// The reverb's picture: a room whose width follows the room size and whose
// walls zig-zag with the damping, and a wave inside it whose two bumps move
// apart with the stereo width. Points are x, y pairs in control pixels; both
// lists are empty when the control is too small to hold them.
#include <vector>

namespace ostra {

struct RoomPicture {
    // Empty when the walls are straight: the room is then the rectangle
    // left, top, roomWidth, roomHeight.
    std::vector<float> outline;
    bool plainRectangle = false;
    int left = 0, top = 0, roomWidth = 0, roomHeight = 0;
    std::vector<float> wave;
};

constexpr float kRoomMaxWonkiness = 0.05f;

void BuildRoomPicture(float roomSize, float damp, float stereoWidth, int width, int height, RoomPicture& out);

} // namespace ostra
