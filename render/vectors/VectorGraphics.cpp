/*
 * Reads line-based text into a list of drawable commands and a bounding rectangle. Parse walks the
 * lines with one index: a DrawLine record moves it past its own vertices, and any other line moves
 * it by one. The bounds grow with the commands until a header with four limits fixes them. Bad
 * input leaves Parse and ParseText as an exception, while CreateFromResource turns it into a
 * logged warning and an empty result.
 */
#include "render/vectors/VectorGraphics.h"

#include <charconv>
#include <stdexcept>

#include "platform/Utils.h"
#include "platform/log/Log.h"
#include "render/vectors/DrawLineCommand.h"

namespace ostra {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character; without this return, substr would be given npos and
    // throw.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Handles ASCII letters only and does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

} // namespace

// The returned views point into the text behind line, so they must not outlive it. With "=," as
// separators, "Vertex=1,,2" gives Vertex, 1 and 2.
std::vector<std::string_view> VectorGraphics::SplitLine(std::string_view line, std::string_view separators)
{
    std::vector<std::string_view> parts;
    const auto isSeparator = [separators](char c) {
        return c == ' ' || c == '\t' || separators.find(c) != std::string_view::npos;
    };
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSeparator(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !isSeparator(line[i]))
            ++i;
        // Separators at the end of the line leave start at the line's end; this check keeps that
        // from adding an empty word.
        if (i > start)
            parts.push_back(line.substr(start, i - start));
    }
    return parts;
}

float VectorGraphics::ParseFloat(std::string_view text)
{
    float value = 0.0f;
    // from_chars ignores the locale, so the decimal separator is a point on every system. It stops
    // at the first character it cannot use, hence the test of end below: "2.5px" is refused
    // instead of read as 2.5.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a number: " + std::string(text));
    return value;
}

int VectorGraphics::ParseInt(std::string_view text)
{
    int value = 0;
    // A value too large for an int comes back as an error and is refused too, as is "2.5", where
    // reading stops at the point.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not an integer: " + std::string(text));
    return value;
}

bool VectorGraphics::ParseBool(std::string_view text)
{
    if (EqualsIgnoringCase(text, "true"))
        return true;
    if (EqualsIgnoringCase(text, "false"))
        return false;
    throw std::invalid_argument("not a flag: " + std::string(text));
}

VectorGraphics VectorGraphics::Parse(const std::vector<std::string>& lines)
{
    VectorGraphics graphics;
    size_t i = 0;
    while (i < lines.size()) {
        const std::string_view line = Trim(lines[i]);
        if (StartsWith(line, "DrawLine")) {
            std::unique_ptr<DrawLineCommand> command = DrawLineCommand::Parse(lines, i);
            // While boundsInit is unset, the command's bounds are taken as they are and not joined
            // to the all-zero default. Once a header has fixed the bounds, later commands no
            // longer change them.
            if (!graphics.explicitBounds) {
                graphics.bounds = graphics.boundsInit ? RectangleF::Union(graphics.bounds, command->GetBounds())
                                                      : command->GetBounds();
                graphics.boundsInit = true;
            }
            graphics.commands.push_back(std::move(command));
        } else {
            if (StartsWith(line, "Vector"))
                graphics.ParseHeader(line);
            ++i;
        }
    }
    return graphics;
}

void VectorGraphics::ParseHeader(std::string_view line)
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    int found = 0;
    const std::vector<std::string_view> parts = SplitLine(line, "=");
    for (size_t i = 1; i + 1 < parts.size(); i += 2) {
        const std::string_view key = parts[i];
        float* target = key == "MinX" ? &minX : key == "MinY" ? &minY : key == "MaxX" ? &maxX : key == "MaxY" ? &maxY
                                                                                                         : nullptr;
        if (target) {
            *target = ParseFloat(parts[i + 1]);
            ++found;
        }
    }
    // Unless four limits were counted, the values read are dropped and the commands go on shaping
    // the bounds.
    if (found == 4) {
        // Growth starts from the rectangle held so far, all zero when the
        // header comes first, so the origin is always inside.
        bounds.ExpandToContain(PointF(minX, minY));
        bounds.ExpandToContain(PointF(maxX, maxY));
        explicitBounds = true;
    }
    boundsInit = true;
}

VectorGraphics VectorGraphics::ParseText(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Runs one step past the end so that a last line without a line break is still stored. In
    // "a\r\nb" the break at 1 stores "a", the one at 2 finds nothing between the two, and the end
    // at 4 stores "b".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start)
            lines.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return Parse(lines);
}

std::optional<VectorGraphics> VectorGraphics::CreateFromResource(const std::string& resourceName)
{
    try {
        return Parse(Utils::ReadEmbeddedResourceLines(resourceName));
    } catch (const std::exception& error) {
        Log::LogMessage(LogSeverity::Warning, "Vector icon " + resourceName + " skipped: " + error.what());
        return std::nullopt;
    }
}

void VectorGraphics::Draw(CommandList& list, Color tint) const
{
    for (const std::unique_ptr<Command>& command : commands)
        command->Draw(list, tint);
}

} // namespace ostra
