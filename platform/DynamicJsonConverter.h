#pragma once
// Reads untyped JSON into plain values: objects become maps, arrays lists,
// strings texts, integral numbers int64 and other numbers doubles.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostra {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
    // monostate: missing (JSON null).
    std::variant<std::monostate, bool, int64_t, double, std::string, JsonArray, JsonObject> value;
};

class DynamicJsonConverter {
public:
    // Nothing (monostate) when the text is not JSON.
    static JsonValue Read(std::string_view json);
};

} // namespace ostra
