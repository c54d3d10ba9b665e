/*
 * Turns one text record of an icon into a polyline that can be measured and drawn. Parse takes
 * options from the record's first line and coordinates from the Vertex lines below it, and refuses
 * a record with fewer than two numbers. GetBounds and Draw then read the flat x, y list that it
 * filled.
 */
#include "render/vectors/DrawLineCommand.h"

#include <stdexcept>

#include "render/CommandList.h"

namespace ostra {

std::unique_ptr<DrawLineCommand> DrawLineCommand::Parse(const std::vector<std::string>& lines, size_t& index)
{
    auto command = std::make_unique<DrawLineCommand>();
    const std::vector<std::string_view> parts = VectorGraphics::SplitLine(lines[index], "=");
    // Word 0 is the command name, so pairs start at 1: "DrawLine Width=2 Nice=true" splits into
    // five words and gives the pairs (1, 2) and (3, 4). Unknown keys are skipped together with
    // their value.
    for (size_t i = 1; i + 1 < parts.size(); i += 2) {
        const std::string_view key = parts[i], value = parts[i + 1];
        if (key == "Width")
            command->width = VectorGraphics::ParseInt(value);
        else if (key == "Nice")
            command->nice = VectorGraphics::ParseBool(value);
        else if (key == "Smooth")
            command->smooth = VectorGraphics::ParseBool(value);
        else if (key == "Color")
            command->color = Color::FromHexString(value);
    }
    for (++index; index < lines.size(); ++index) {
        const std::vector<std::string_view> words = VectorGraphics::SplitLine(lines[index], "=,");
        if (words.empty() || words[0] != "Vertex")
            break;
        for (size_t i = 1; i < words.size() && i <= 2; ++i)
            command->vertices.push_back(VectorGraphics::ParseFloat(words[i]));
    }
    // Bounds start from the first vertex, so a line needs one.
    if (command->vertices.size() < 2)
        throw std::invalid_argument("a line command without vertices");
    return command;
}

RectangleF DrawLineCommand::GetBounds() const
{
    // Starts at the first vertex with no size; a default rectangle would pull the origin into the
    // bounds.
    RectangleF bounds(vertices[0], vertices[1], 0.0f, 0.0f);
    for (size_t i = 2; i + 1 < vertices.size(); i += 2)
        bounds.ExpandToContain(PointF(vertices[i], vertices[i + 1]));
    return bounds;
}

void DrawLineCommand::Draw(CommandList& list, Color tint) const
{
    const Color tinted = color.Tinted(tint, true);
    if (nice)
        list.DrawNiceSmoothLine(vertices, tinted, width, true, false, false);
    else
        list.DrawLine(std::span<const float>(vertices), tinted, width, smooth, false);
}

} // namespace ostra
