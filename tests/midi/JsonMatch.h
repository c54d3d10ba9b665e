#pragma once
// Compares a JSON value with an expected one: objects need only the
// expected keys, arrays must match element by element, numbers within
// 0.001 (tempos are float quotients).
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace ostra::testing {

inline bool JsonMatches(const nlohmann::ordered_json& actual, const nlohmann::ordered_json& expected,
                        std::string& where)
{
    if (expected.is_object()) {
        if (!actual.is_object())
            return false;
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key) || !JsonMatches(actual[key], value, where)) {
                where = "." + key + where;
                return false;
            }
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size())
            return false;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (!JsonMatches(actual[i], expected[i], where)) {
                where = "[" + std::to_string(i) + "]" + where;
                return false;
            }
        }
        return true;
    }
    if (expected.is_number())
        return actual.is_number() && std::abs(actual.get<double>() - expected.get<double>()) < 1e-3;
    return actual == expected;
}

} // namespace ostra::testing
