/*
 * Formats numbers by first turning them into decimal digit text and then doing rounding, scaling
 * and grouping on that text, so halves are judged on decimal digits and not on the binary value.
 * FormatNumber answers NaN and infinities at once; for other floating values it prepares two
 * Decimals, one with the shortest digits and one cut to the type's reliable digits. FormatDecimal
 * uses the shortest for general output and the cut one for fixed, grouped and custom output. Signs
 * are added at the end, since FixedText writes the magnitude alone.
 */
#include "platform/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ostra::text {
namespace {

// A decimal number: value = 0.digits x 10^pointPos with the digits as text,
// no trailing zeros; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // 123.45 is "12345" with pointPos 3, and 0.00123 is "123" with pointPos -2.
    int pointPos = 0;

    // The negative flag can stay set on a zero, after -0.0 or after rounding, so callers that want
    // no "-0" must test both.
    bool IsZero() const { return digits.empty(); }
};

// Trims both ends. Dropping trailing zeros leaves the value alone, but each leading zero removed
// moves the point: "0012" with pointPos 3 becomes "12" with pointPos 1, still 1.2.
void StripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.erase(0, lead);
    d.pointPos -= static_cast<int>(lead);
}

// Reads the scientific text std::to_chars wrote ("d.ddde+XX").
Decimal FromScientific(const char* begin, const char* end, bool negative)
{
    Decimal d;
    d.negative = negative;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    int exponent = 0;
    if (p != end)
        exponent = std::atoi(std::string(p + 1, end).c_str());
    // Scientific text has one digit before the point and Decimal has none, hence the added 1:
    // "1.25e+02" becomes "125" with pointPos 3.
    d.pointPos = exponent + 1;
    StripTrailingZeros(d);
    return d;
}

template <typename T>
Decimal ToDecimal(T value, int significantDigits)
{
    char buffer[64];
    // signbit also catches -0.0, which a comparison with zero would miss. The digits are then
    // written from the magnitude, so the buffer holds no minus.
    const bool negative = std::signbit(value);
    const T magnitude = std::fabs(value);
    // Zero asks for the shortest digits that read back as the same value. Otherwise the precision
    // counts digits after the point, so 7 significant digits need a precision of 6.
    auto result = significantDigits > 0
                      ? std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, significantDigits - 1)
                      : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific);
    return FromScientific(buffer, result.ptr, negative);
}

Decimal ToDecimal(int64_t value)
{
    Decimal d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest int64_t valid, whose magnitude does not
    // fit in the signed type.
    const uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size());
    StripTrailingZeros(d);
    return d;
}

// Keeps `decimals` digits after the point, halves away from zero.
void RoundToDecimals(Decimal& d, int decimals)
{
    // The number of leading digits that survive. For 12.345 and two decimals it is 2 + 2 = 4, so
    // "1234" stays and the following '5' rounds it up to 12.35.
    const int keep = d.pointPos + decimals;
    // A negative count means the first dropped place is itself a zero, so the value vanishes:
    // 0.004 at one decimal gives -1. A count of 0 must go on, since 0.6 at no decimals still
    // rounds up to 1.
    if (keep < 0 || d.IsZero()) {
        if (keep < 0)
            d.digits.clear();
        return;
    }
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    const bool roundUp = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<size_t>(i)] == '9') {
                d.digits[static_cast<size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran off the left end, or there was no digit to carry into. 9.99 at one decimal
        // turns "99" into "00", then "100" with the point moved to 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    StripTrailingZeros(d);
}

// Returns nothing for values below 1, leaving it to FixedText whether a leading zero appears.
// Places the digits do not reach are filled: "12" with pointPos 4 gives "1200".
std::string IntegerDigits(const Decimal& d)
{
    if (d.pointPos <= 0)
        return {};
    std::string result = d.digits.substr(0, static_cast<size_t>(std::min<int>(d.pointPos, static_cast<int>(d.digits.size()))));
    result.append(static_cast<size_t>(std::max(0, d.pointPos - static_cast<int>(d.digits.size()))), '0');
    return result;
}

std::string FractionDigits(const Decimal& d)
{
    if (d.IsZero())
        return {};
    // Restores the zeros between the point and the first digit: pointPos -2 puts "00" before "123"
    // for 0.00123.
    std::string result(static_cast<size_t>(std::max(0, -d.pointPos)), '0');
    if (d.pointPos < static_cast<int>(d.digits.size()))
        result += d.digits.substr(static_cast<size_t>(std::max(0, d.pointPos)));
    return result;
}

std::string Grouped(const std::string& integerDigits)
{
    std::string result;
    const size_t n = integerDigits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: in 1234567 before the 2 and
        // before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            result.push_back(',');
        result.push_back(integerDigits[i]);
    }
    return result;
}

std::string FixedText(const Decimal& d, int minIntegerDigits, int minDecimals, bool grouping)
{
    std::string integer = IntegerDigits(d);
    // Padding precedes grouping, so the added zeros are grouped too: 12 with four digits becomes
    // "0,012". With a minimum of 0, 0.5 is written ".5".
    if (static_cast<int>(integer.size()) < minIntegerDigits)
        integer.insert(0, static_cast<size_t>(minIntegerDigits) - integer.size(), '0');
    if (grouping)
        integer = Grouped(integer);
    std::string fraction = FractionDigits(d);
    if (static_cast<int>(fraction.size()) < minDecimals)
        fraction.append(static_cast<size_t>(minDecimals) - fraction.size(), '0');
    return fraction.empty() ? integer : integer + "." + fraction;
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// "G": shortest digits, scientific when the exponent is at least the type's
// precision or below -4.
std::string GeneralText(Decimal d, int precision, bool upperCase)
{
    std::string sign = d.negative && !d.IsZero() ? "-" : "";
    if (d.IsZero())
        return sign + "0";
    const int exponent = d.pointPos - 1;
    // For a float the limit is 7, so 10000000 has exponent 7 and prints as "1E+07". 0.0001 has
    // exponent -4 and stays fixed, while 0.00001 prints as "1E-05".
    if (exponent >= precision || exponent < -4) {
        std::string mantissa = d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            mantissa += "." + d.digits.substr(1);
        std::string exponentText = std::to_string(std::abs(exponent));
        if (exponentText.size() < 2)
            exponentText.insert(0, "0");
        return sign + mantissa + (upperCase ? "E" : "e") + (exponent < 0 ? "-" : "+") + exponentText;
    }
    return sign + FixedText(d, 1, 0, false);
}

// One parsed section of a custom pattern. maxDecimals sets where the value is rounded and
// minDecimals how far zeros are padded: "0.0##" gives 3 and 1.
struct CustomSection {
    std::string prefix;
    std::string suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool percent = false;
};

// Splits at semicolons outside quotes and not escaped by a backslash. The last piece is added even
// when empty, so there is at least one section to index.
std::vector<std::string_view> SplitSections(std::string_view format)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

CustomSection ParseSection(std::string_view pattern)
{
    CustomSection section;
    bool seenPlaceholder = false;
    bool afterPoint = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        std::string& literal = seenPlaceholder ? section.suffix : section.prefix;
        if (c == '0' || c == '#') {
            seenPlaceholder = true;
            // The suffix restarts at each placeholder and so ends up holding what follows the last
            // one.
            section.suffix.clear();
            if (afterPoint) {
                ++section.maxDecimals;
                // A '0' makes all decimals up to its place mandatory, so "0.#0" always shows two;
                // a '#' raises only the maximum.
                if (c == '0')
                    section.minDecimals = section.maxDecimals;
            } else if (c == '0') {
                ++section.minIntegerDigits;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            seenPlaceholder = true;
        } else if (c == ',') {
            // A comma turns on grouping only between a digit placeholder and the point, as in
            // "#,0". It is never printed itself.
            section.grouping = section.grouping || (seenPlaceholder && !afterPoint);
        } else if (c == '\'' || c == '"') {
            const size_t close = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            literal += pattern.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            literal.push_back(pattern[++i]);
        } else {
            // The percent sign is printed and also tells FormatCustom to scale the value.
            if (c == '%')
                section.percent = true;
            literal.push_back(c);
        }
    }
    return section;
}

std::string FormatCustom(Decimal value, std::string_view format)
{
    const std::vector<std::string_view> sections = SplitSections(format);
    size_t index = 0;
    if (value.IsZero() && sections.size() >= 3)
        index = 2;
    else if (value.negative && !value.IsZero() && sections.size() >= 2 && !sections[1].empty())
        index = 1;
    CustomSection section = ParseSection(sections[index]);
    Decimal rounded = value;
    if (section.percent && !rounded.IsZero())
        rounded.pointPos += 2;
    RoundToDecimals(rounded, section.maxDecimals);
    // With "+0;-#", -0.3 first picks "-#", rounds to zero there, and is then shown by the first
    // section as "+0".
    if (rounded.IsZero() && index != 0) {
        // A value that rounds to zero is shown by the zero section, or the first.
        const size_t zeroIndex = sections.size() >= 3 ? 2 : 0;
        if (zeroIndex != index) {
            index = zeroIndex;
            section = ParseSection(sections[index]);
        }
    }
    std::string digits = FixedText(rounded, section.minIntegerDigits, section.minDecimals, section.grouping);
    // Only a lone section carries the sign itself; with more, the pattern writes it.
    const bool writeSign = index == 0 && sections.size() == 1 && value.negative;
    return (writeSign ? "-" : "") + section.prefix + digits + section.suffix;
}

int ParsePrecision(std::string_view format, int fallback)
{
    // "N" takes the fallback and "N3" gives 3. A non-digit after the first character gives -1, by
    // which IsStandardFormat sends the format to the custom path.
    if (format.size() <= 1)
        return fallback;
    int precision = 0;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9')
            return -1;
        precision = precision * 10 + (c - '0');
    }
    return precision;
}

bool IsStandardFormat(std::string_view format)
{
    if (format.empty())
        return true;
    const char c = format[0];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter && ParsePrecision(format, 0) >= 0;
}

// `customDigits`: significant digits kept before a custom pattern rounds;
// `generalPrecision`: the exponent limit of "G".
std::string FormatDecimal(const Decimal& shortest, const Decimal& custom, std::string_view format,
                          int generalPrecision)
{
    if (!IsStandardFormat(format))
        return FormatCustom(custom, format);
    const char kind = format.empty() ? 'G' : format[0];
    switch (kind) {
    case 'N':
    case 'n':
    case 'F':
    case 'f': {
        // Starts from the cut digits, so a float of 123456792 prints as "123456800" with F0.
        Decimal d = custom;
        const int decimals = ParsePrecision(format, 2);
        RoundToDecimals(d, decimals);
        const bool grouping = kind == 'N' || kind == 'n';
        return (d.negative ? "-" : "") + FixedText(d, 1, decimals, grouping);
    }
    case 'D':
    case 'd': {
        Decimal d = custom;
        RoundToDecimals(d, 0);
        // Here the precision is a minimum digit count, so 7 with "D3" gives "007". The sign is
        // dropped when the value rounds to zero, which N and F do not do.
        return (d.negative && !d.IsZero() ? "-" : "") + FixedText(d, ParsePrecision(format, 1), 0, false);
    }
    default:
        return GeneralText(shortest, generalPrecision, kind != 'g');
    }
}

} // namespace

std::string FormatNumber(float value, std::string_view format)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return FormatDecimal(ToDecimal(value, 0), ToDecimal(value, 7), format, 7);
}

std::string FormatNumber(double value, std::string_view format)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return FormatDecimal(ToDecimal(value, 0), ToDecimal(value, 15), format, 15);
}

std::string FormatNumber(int64_t value, std::string_view format)
{
    // Integers are exact, so one Decimal serves both roles. Their exponent reaches 18 at most,
    // below the limit of 19, so general output never turns scientific.
    const Decimal d = ToDecimal(value);
    return FormatDecimal(d, d, format, 19);
}

} // namespace ostra::text
