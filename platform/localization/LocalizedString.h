#pragma once
// One user-visible text, filled from the language files at start-up.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/CompositeFormat.h"

namespace ostra {

class LocalizedString {
public:
    LocalizedString() = default;
    explicit LocalizedString(std::string value, std::optional<std::string> english = std::nullopt)
        : value_(std::move(value)), english_(std::move(english))
    {
    }

    bool IsSet() const { return value_.has_value(); }
    // A text that was never filled reads as empty.
    const std::string& Value() const { return value_ ? *value_ : Empty(); }
    const std::string& ToString() const { return Value(); }
    operator const std::string&() const { return Value(); }

    std::string operator[](std::string_view suffix) const { return Value() + std::string(suffix); }
    std::string Colon() const { return Value() + ":"; }
    std::string Period() const { return Value() + "."; }

    // Composite formatting of the text ("{0}", "{1:0.00}"). A translated text
    // whose placeholders are malformed falls back to the English one, and
    // that to the bare text, so a bad language file never breaks the caller.
    template <typename... Args>
    std::string Format(const Args&... args) const
    {
        const text::FormatArg list[] = {text::FormatArg(args)...};
        return FormatArgs(list);
    }
    std::string Format() const { return FormatArgs({}); }
    std::string FormatArgs(std::span<const text::FormatArg> args) const;

private:
    static const std::string& Empty();

    std::optional<std::string> value_;
    std::optional<std::string> english_;
};

} // namespace ostra
