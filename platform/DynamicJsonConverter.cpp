#include "platform/DynamicJsonConverter.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace ostra {

namespace {

JsonValue Convert(const nlohmann::json& j)
{
    JsonValue v;
    if (j.is_object()) {
        JsonObject object;
        for (auto it = j.begin(); it != j.end(); ++it)
            object[it.key()] = Convert(it.value()); // a repeated name keeps its last value
        v.value = std::move(object);
    } else if (j.is_array()) {
        JsonArray array;
        for (const auto& element : j)
            array.push_back(Convert(element));
        v.value = std::move(array);
    } else if (j.is_string()) {
        v.value = j.get<std::string>();
    } else if (j.is_boolean()) {
        v.value = j.get<bool>();
    } else if (j.is_number_integer()) {
        v.value = j.get<int64_t>();
    } else if (j.is_number_float()) {
        // Integral values stay integers wherever they appear; others are doubles
        // at every level.
        double d = j.get<double>();
        if (std::trunc(d) == d && std::abs(d) < 9.2e18)
            v.value = static_cast<int64_t>(d);
        else
            v.value = d;
    }
    return v;
}

} // namespace

JsonValue DynamicJsonConverter::Read(std::string_view json)
{
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded())
        return {};
    return Convert(parsed);
}

} // namespace ostra
