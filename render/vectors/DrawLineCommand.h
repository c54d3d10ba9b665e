#pragma once
// A vector icon's polyline: plain or joined-and-smoothed, in its own colour
// tinted at draw time.
#include <memory>
#include <string>
#include <vector>

#include "render/vectors/VectorGraphics.h"

namespace ostra {

class DrawLineCommand : public VectorGraphics::Command {
public:
    // Parses the "DrawLine" line at index and the "Vertex" lines after it;
    // leaves index on the first line after the vertices.
    static std::unique_ptr<DrawLineCommand> Parse(const std::vector<std::string>& lines, size_t& index);

    RectangleF GetBounds() const override;
    void Draw(CommandList& list, Color tint) const override;

    const std::vector<float>& Vertices() const { return vertices; }
    int Width() const { return width; }
    bool Nice() const { return nice; }
    bool Smooth() const { return smooth; }
    Color LineColor() const { return color; }

private:
    std::vector<float> vertices; // x0, y0, x1, y1, ...
    int width = 1;
    bool nice = false;
    bool smooth = false;
    Color color = Color::FromArgb(255, 255, 255);
};

} // namespace ostra
