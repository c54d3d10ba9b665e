/*
 * Checks how JSON text of unknown shape turns into a JsonValue, a variant whose held type depends
 * on the text. Objects and arrays nest further JsonValues, so each level is unpacked with
 * std::get, which throws if the type isn't the expected one. Dates get special treatment at the
 * top level only, where ParseIsoDateTime's format applies.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/DynamicJsonConverter.h"

using namespace ostra;

TEST(DynamicJsonConverter, ReadsUntypedValues)
{
    JsonValue v = DynamicJsonConverter::Read(
        R"({"tag_name":"v1.2","n":3,"f":2.5,"i":4.0,"a":[1,"x",null,0.25],"o":{"g":-1.5},"b":true,"d":"2024-01-02"})");
    const auto& object = std::get<JsonObject>(v.value);
    EXPECT_EQ(std::get<std::string>(object.at("tag_name").value), "v1.2");
    EXPECT_EQ(std::get<int64_t>(object.at("n").value), 3);
    EXPECT_DOUBLE_EQ(std::get<double>(object.at("f").value), 2.5);
    // The value decides, not the spelling: 4.0 has no fraction and is held as an integer, while
    // 2.5 stays a double.
    EXPECT_EQ(std::get<int64_t>(object.at("i").value), 4);
    EXPECT_TRUE(std::get<bool>(object.at("b").value));
    // Nested strings stay text even when they look like dates.
    EXPECT_EQ(std::get<std::string>(object.at("d").value), "2024-01-02");

    const auto& array = std::get<JsonArray>(object.at("a").value);
    ASSERT_EQ(array.size(), 4u);
    EXPECT_EQ(std::get<int64_t>(array[0].value), 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(array[2].value));
    // Non-integral numbers inside containers are kept as doubles.
    EXPECT_DOUBLE_EQ(std::get<double>(array[3].value), 0.25);
    EXPECT_DOUBLE_EQ(std::get<double>(std::get<JsonObject>(object.at("o").value).at("g").value), -1.5);
}

TEST(DynamicJsonConverter, RepeatedNameKeepsTheLastValue)
{
    JsonValue v = DynamicJsonConverter::Read(R"({"k":1,"k":2})");
    EXPECT_EQ(std::get<int64_t>(std::get<JsonObject>(v.value).at("k").value), 2);
}

TEST(DynamicJsonConverter, TopLevelValues)
{
    using namespace std::chrono;
    EXPECT_DOUBLE_EQ(std::get<double>(DynamicJsonConverter::Read("1.5").value), 1.5);
    EXPECT_EQ(std::get<int64_t>(DynamicJsonConverter::Read("-7").value), -7);
    EXPECT_EQ(std::get<std::string>(DynamicJsonConverter::Read(R"("hello")").value), "hello");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(DynamicJsonConverter::Read("null").value));
    // Malformed text throws nothing and gives the same empty value as a valid null, so a caller
    // can't tell the two apart by the result.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(DynamicJsonConverter::Read("{broken").value));

    JsonValue when = DynamicJsonConverter::Read(R"("2024-03-01T12:30:05.25+01:00")");
    // The offset is subtracted to reach UTC: 12:30:05.25 at +01:00 is 11:30:05.25.
    const JsonDateTime expected = sys_days(2024y / March / 1) + 11h + 30min + 5s + 250ms;
    EXPECT_EQ(std::get<JsonDateTime>(when.value), expected);
}

TEST(DynamicJsonConverter, IsoDateTimes)
{
    using namespace std::chrono;
    EXPECT_EQ(ParseIsoDateTime("2024-02-29"), JsonDateTime(sys_days(2024y / February / 29)));
    EXPECT_EQ(ParseIsoDateTime("2024-02-29T23:59:59Z"),
              JsonDateTime(sys_days(2024y / February / 29) + 23h + 59min + 59s));
    // In order: no leap year, no month 13, no hour 24, an offset of one digit, a text that is no
    // date, and an empty text.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-01-01T24:00", "2024-01-01T10:00+1", "v1.2", ""})
        EXPECT_FALSE(ParseIsoDateTime(bad).has_value()) << bad;
}
