#pragma once
// The sized fonts of a window's drawing context.

namespace ostra {

class Font;

struct Fonts {
    Font* FontMedium = nullptr;
    Font* FontMediumBold = nullptr;
};

} // namespace ostra
