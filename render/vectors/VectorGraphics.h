#pragma once
// Resolution-independent line-art icons: a small text resource of line
// commands, parsed once when the renderer starts and drawn at any place and
// scale through a command list's transform.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/types/Color.h"
#include "render/types/RectangleF.h"

namespace ostra {

class CommandList;

class VectorGraphics {
public:
    class Command {
    public:
        virtual ~Command() = default;
        virtual RectangleF GetBounds() const = 0;
        virtual void Draw(CommandList& list, Color tint) const = 0;
    };

    // Throws std::invalid_argument on a number, flag or colour that does not
    // parse, or a line command without vertices.
    static VectorGraphics Parse(const std::vector<std::string>& lines);
    static VectorGraphics ParseText(std::string_view text);
    // Nothing, with a warning, when the resource is missing or malformed.
    static std::optional<VectorGraphics> CreateFromResource(const std::string& resourceName);

    void Draw(CommandList& list, Color tint) const;
    RectangleF Bounds() const { return bounds; }
    bool HasBounds() const { return boundsInit; }
    const std::vector<std::unique_ptr<Command>>& Commands() const { return commands; }

    // The words of a line split at spaces, tabs and the given extra
    // separators, empty parts dropped.
    static std::vector<std::string_view> SplitLine(std::string_view line, std::string_view separators);
    static float ParseFloat(std::string_view text);
    static int ParseInt(std::string_view text);
    static bool ParseBool(std::string_view text);

private:
    void ParseHeader(std::string_view line);

    std::vector<std::unique_ptr<Command>> commands;
    RectangleF bounds;
    bool boundsInit = false;
    bool explicitBounds = false;
};

} // namespace ostra
