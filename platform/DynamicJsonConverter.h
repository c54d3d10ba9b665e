#pragma once
// Reads untyped JSON into plain values: objects become maps, arrays lists,
// strings texts (a top-level string that is a date and time becomes one),
// integral numbers int64 and other numbers doubles.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostra {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;
using JsonDateTime = std::chrono::sys_time<std::chrono::microseconds>;

struct JsonValue {
    // monostate: missing (JSON null).
    std::variant<std::monostate, bool, int64_t, double, std::string, JsonArray, JsonObject, JsonDateTime> value;
};

class DynamicJsonConverter {
public:
    // Nothing (monostate) when the text is not JSON.
    static JsonValue Read(std::string_view json);
    // Writing untyped values is not supported; it does nothing.
    static void Write(const JsonValue&) {}
};

// An ISO 8601 date ("2024-03-01") or date and time ("2024-03-01T12:30:05.25Z",
// with an optional UTC offset; no offset means UTC). Nothing for other texts.
std::optional<JsonDateTime> ParseIsoDateTime(std::string_view text);

} // namespace ostra
