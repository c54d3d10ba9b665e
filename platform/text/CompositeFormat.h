#pragma once
// Composite formatting of texts with "{0}", "{1:0.00}", "{0,5}" placeholders,
// numbers written with invariant rules.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ostra::text {

class FormatArg {
public:
    FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
    FormatArg(std::string text) : value_(std::move(text)) {}
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(int value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(long value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(long long value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(unsigned value) : value_(static_cast<int64_t>(value)) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}

    std::string ToText(std::string_view format) const;

private:
    std::variant<std::string, int64_t, float, double> value_;
};

// Nothing when the format is malformed (an unclosed brace, a bad index or an
// index past the arguments), so callers can fall back to another text.
std::optional<std::string> TryFormatComposite(std::string_view format, std::span<const FormatArg> args);

} // namespace ostra::text
