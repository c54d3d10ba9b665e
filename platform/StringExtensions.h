#pragma once
#include <optional>
#include <string>

namespace ostra::StringExtensions {

inline bool IsNullOrEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

inline bool IsNullOrEmpty(const std::string& text)
{
    return text.empty();
}

// `value` when `text` is neither missing nor empty, else "".
inline std::string IfNotEmpty(const std::optional<std::string>& text, const std::string& value)
{
    return IsNullOrEmpty(text) ? std::string() : value;
}

} // namespace ostra::StringExtensions
