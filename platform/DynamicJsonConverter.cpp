/*
 * Parses JSON text and rebuilds it as nested JsonValue objects. Read tries a top-level string as a
 * date first and gives everything else to Convert, which calls itself for the members of objects
 * and arrays. ParseIsoDateTime moves one position through its text by way of the small readers;
 * the first mismatch, or text left over at the end, rejects the whole date.
 */
#include "platform/DynamicJsonConverter.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace ostra {

namespace {

// Reads exactly `digits` ASCII digits at `pos`.
bool ReadNumber(std::string_view text, size_t& pos, size_t digits, int& value)
{
    if (pos + digits > text.size())
        return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    // The position moves only after all digits have matched, so a failed read leaves it where it
    // was.
    pos += digits;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// Parses "HH:MM[:SS[.fraction]]" at pos into microseconds since midnight.
bool ReadTimeOfDay(std::string_view text, size_t& pos, std::chrono::microseconds& time)
{
    int hours = 0, minutes = 0, seconds = 0;
    if (!ReadNumber(text, pos, 2, hours) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minutes))
        return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadNumber(text, pos, 2, seconds))
            return false;
    }
    int64_t micros = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // The first fraction digit counts 100000 microseconds and each later one a tenth of the
        // one before: ".25" gives 200000 + 50000 = 250000. From the seventh digit on the scale is
        // 0, so further digits are accepted but add nothing.
        int64_t scale = 100000;
        size_t start = pos;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, scale /= 10)
            micros += (text[pos] - '0') * scale;
        if (pos == start)
            return false;
    }
    // ReadNumber checks digits, not ranges, so 24:00 and a leap second of 60 are refused here.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return false;
    time = std::chrono::hours(hours) + std::chrono::minutes(minutes) + std::chrono::seconds(seconds) +
           std::chrono::microseconds(micros);
    return true;
}

// "Z", "+HH:MM" or "-HH:MM" at pos; nothing at all means UTC.
bool ReadUtcOffset(std::string_view text, size_t& pos, std::chrono::minutes& offset)
{
    offset = std::chrono::minutes(0);
    if (pos == text.size())
        return true;
    if (text[pos] == 'Z') {
        ++pos;
        return true;
    }
    if (text[pos] != '+' && text[pos] != '-')
        return false;
    int sign = text[pos++] == '-' ? -1 : 1;
    int hours = 0, minutes = 0;
    if (!ReadNumber(text, pos, 2, hours) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minutes))
        return false;
    // The sign covers hours and minutes alike: "-05:30" gives -(5 * 60 + 30) = -330.
    offset = std::chrono::minutes(sign * (hours * 60 + minutes));
    return true;
}

JsonValue Convert(const nlohmann::json& j)
{
    JsonValue v;
    // JSON null matches none of the branches and leaves the value as monostate.
    if (j.is_object()) {
        JsonObject object;
        for (auto it = j.begin(); it != j.end(); ++it)
            object[it.key()] = Convert(it.value());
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
        // Integral values become integers and other numbers doubles, at every
        // level, so no number inside an object or array is lost.
        double d = j.get<double>();
        // The bound lies a little below 2^63 (about 9.22e18), beyond which the cast to int64_t
        // would be undefined. So 3.0 becomes the integer 3, while 2.5 and 1e19 stay doubles.
        if (std::trunc(d) == d && std::abs(d) < 9.2e18)
            v.value = static_cast<int64_t>(d);
        else
            v.value = d;
    }
    return v;
}

} // namespace

std::optional<JsonDateTime> ParseIsoDateTime(std::string_view text)
{
    using namespace std::chrono;
    size_t pos = 0;
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, m) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, d))
        return std::nullopt;
    year_month_day date{year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
    // Rejects well-formed digits that name no calendar day, such as 2024-02-30 or month 13.
    if (!date.ok())
        return std::nullopt;
    microseconds timeOfDay(0);
    minutes offset(0);
    // A date alone skips this block and means midnight UTC, as time and offset are both still 0.
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ')
            return std::nullopt;
        ++pos;
        if (!ReadTimeOfDay(text, pos, timeOfDay) || !ReadUtcOffset(text, pos, offset) || pos != text.size())
            return std::nullopt;
    }
    // The offset says how far local time is ahead of UTC, so it is subtracted: 12:30+02:00 becomes
    // 10:30 UTC. The result may fall on a neighbouring day.
    return sys_days(date) + timeOfDay - offset;
}

JsonValue DynamicJsonConverter::Read(std::string_view json)
{
    // The last argument turns exceptions off, so invalid text yields a discarded value instead of
    // a throw.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded())
        return {};
    // Strings inside objects and arrays do not come this way and stay text even when they look
    // like dates.
    if (parsed.is_string()) {
        if (auto when = ParseIsoDateTime(parsed.get_ref<const std::string&>()))
            return JsonValue{*when};
    }
    return Convert(parsed);
}

} // namespace ostra
