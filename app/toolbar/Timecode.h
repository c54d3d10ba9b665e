#pragma once
// The song position as minutes, seconds and milliseconds ("02:05:500"), each
// character in a cell of fixed width so the digits never shift as time runs.
#include <string>

#include "controls/Control.h"

namespace ostra {

class Font;

class Timecode : public Control {
public:
    explicit Timecode(const ControlContext& ctx);

    // Minutes within the hour, seconds and milliseconds of t seconds.
    static std::string Format(double seconds);
    void UpdateFont();
    void OnRender(GraphicsBase& g) override;

protected:
    void OnResize(ResizeEventArgs& e) override;

private:
    int cornerRadius;
    int lastWidth = -1;
    const Font* font = nullptr;
};

} // namespace ostra
