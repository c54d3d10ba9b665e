/*
 * Expands "{index,alignment:format}" placeholders in one pass from left to right, copying other
 * text through and turning doubled braces into single ones. Each placeholder is cut at its colon,
 * then at its comma, and what remains is the argument index. The argument renders itself, numbers
 * by way of FormatNumber, and the text is then padded to the alignment. One malformed placeholder
 * discards the whole result.
 */
#include "platform/text/CompositeFormat.h"

#include "platform/text/NumberFormat.h"

namespace ostra::text {

// The format applies to numbers only; a string argument comes back unchanged, even for "{0:0.00}".
std::string FormatArg::ToText(std::string_view format) const
{
    return std::visit(
        [format](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else
                return FormatNumber(value, format);
        },
        value_);
}

namespace {

std::optional<int> ParseNonNegative(std::string_view text)
{
    // Six digits at most keep the value under 1,000,000, so the int below cannot overflow and
    // padding stays bounded.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> ParseAlignment(std::string_view text)
{
    // "-5" gives -5. A lone "-" leaves an empty magnitude, which ParseNonNegative rejects.
    const bool negative = !text.empty() && text[0] == '-';
    const auto magnitude = ParseNonNegative(negative ? text.substr(1) : text);
    if (!magnitude)
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

// A positive alignment pads on the left, a negative one on the right: "7" becomes "  7" for 3 and
// "7  " for -3. Width is counted in bytes, and longer text is never cut.
std::string Aligned(std::string text, int alignment)
{
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    if (text.size() >= width)
        return text;
    const std::string padding(width - text.size(), ' ');
    return alignment < 0 ? text + padding : padding + text;
}

} // namespace

std::optional<std::string> TryFormatComposite(std::string_view format, std::span<const FormatArg> args)
{
    std::string result;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                result.push_back('}');
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            result.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result.push_back('{');
            ++i;
            continue;
        }
        // The first '}' ends the placeholder, so an item format cannot contain one, not even in
        // quotes.
        const size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view itemFormat;
        // The colon is split off first so that a comma inside the format, as in "{0:#,0}", is not
        // mistaken for the alignment separator.
        if (const size_t colon = item.find(':'); colon != std::string_view::npos) {
            itemFormat = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (const size_t comma = item.find(','); comma != std::string_view::npos) {
            const auto parsed = ParseAlignment(item.substr(comma + 1));
            if (!parsed)
                return std::nullopt;
            alignment = *parsed;
            item = item.substr(0, comma);
        }
        const auto index = ParseNonNegative(item);
        if (!index || *index >= static_cast<int>(args.size()))
            return std::nullopt;
        result += Aligned(args[static_cast<size_t>(*index)].ToText(itemFormat), alignment);
        // Leaves i on the closing brace; the loop's own increment steps past it.
        i = close;
    }
    return result;
}

} // namespace ostra::text
