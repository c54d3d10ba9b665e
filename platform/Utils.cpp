/*
 * Does the longer work behind the Utils helpers: zoom steps, lenient text parsing, embedded
 * resource access, rounding, integer and vector maths, and hashing. The float rounding functions
 * end in ToInt, which settles what NaN and out-of-range values become. Resource text comes from
 * one lookup, loses its byte order mark and may then be cut into lines. The one piece of state
 * kept between calls is the temporary folder path, made once per process.
 */
#include "platform/Utils.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "platform/Resources.h"

namespace ostra {

namespace {

constexpr std::string_view kReleaseNotesBase = "https://ostrastudio.org/doc/releases/";
constexpr std::string_view kChangeLogBase = "https://ostrastudio.org/doc/changelog/#version-";

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Narrows the view without copying, so the result is valid only as long as the caller's text.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsWhitespace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhitespace(s.back()))
        s.remove_suffix(1);
    return s;
}

double RoundHalfEven(double x)
{
    return std::nearbyint(x); // the default rounding mode is to nearest, ties to even
}

float ZoomFromExponent(double steps, float s)
{
    return static_cast<float>(std::exp2(steps * s));
}

std::string_view SkipByteOrderMark(std::string_view text)
{
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        return text.substr(3);
    return text;
}

} // namespace

float Utils::FloorZoomToFactor(float zoom, float s)
{
    // Works in whole steps of the exponent: zoom 3 with s 0.5 is log2 1.585, or 3.17 steps,
    // floored to 3 and returned as 2^1.5, about 2.83. The zoom must be positive for the logarithm
    // to exist.
    return ZoomFromExponent(std::floor(std::log2(static_cast<double>(zoom)) / s), s);
}

float Utils::CeilZoomToFactor(float zoom, float s)
{
    // The same zoom 3 with s 0.5 goes up to 4 steps, which is 4.
    return ZoomFromExponent(std::ceil(std::log2(static_cast<double>(zoom)) / s), s);
}

float Utils::SnapZoomToFactor(float zoom, float s)
{
    return ZoomFromExponent(RoundHalfEven(std::log2(static_cast<double>(zoom)) / s), s);
}

float Utils::RoundUpToPowerOfTwo(float x)
{
    // 5 has log2 2.32, raised to 3, giving 8; an exact power of two is kept.
    return static_cast<float>(std::exp2(std::ceil(std::log2(static_cast<double>(x)))));
}

float Utils::SnapIfAlmostPowerOfTwo(float x, float tolerance)
{
    // Nearest is judged on the exponent, so the border between 4 and 8 lies near 5.66, not at 6.
    float p = static_cast<float>(std::exp2(RoundHalfEven(std::log2(static_cast<double>(x)))));
    return std::abs(x - p) < tolerance ? p : x;
}

bool Utils::IsBlackKey(int semitone)
{
    return semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
}

int Utils::ComputeScrollAmount(float pointer, float edge, float margin, float maximum, bool towardStart)
{
    // The distance is measured inward from the edge. At or beyond the edge the fraction is 0 and
    // scrolling is fastest; a full margin inside, it stops. With margin 20, maximum 10 and the
    // pointer 5 inside the start edge, the fraction is 0.25 and 7.5 is cut to 7, returned as -7.
    float d = towardStart ? pointer - edge : edge - pointer;
    float f = std::clamp(d / margin, 0.0f, 1.0f);
    int amount = ToInt((1.0f - f) * maximum);
    return towardStart ? -amount : amount;
}

std::string Utils::SplitVersionNumber(const std::string& version, int& last)
{
    // "4.2.13" returns "4.2" and sets last to 13.
    size_t dot = version.rfind('.');
    if (dot == std::string::npos)
        throw std::invalid_argument("version without '.': " + version);
    std::string_view tail = Trim(std::string_view(version).substr(dot + 1));
    // from_chars does not accept a leading plus, so one is taken off first.
    if (!tail.empty() && tail.front() == '+')
        tail.remove_prefix(1);
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), last);
    // The number must reach the end of the tail, so "4.2.3b" throws; last may already have been
    // written by then.
    if (tail.empty() || ec != std::errc() || end != tail.data() + tail.size())
        throw std::invalid_argument("malformed version number: " + version);
    return version.substr(0, dot);
}

std::string Utils::GetReleaseUrl(const std::string& version)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = version.find('.', start);
        // Without a further dot the length is still huge, and substr cuts it to the rest of the
        // text.
        parts.push_back(version.substr(start, dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 3)
        throw std::out_of_range("version needs major, minor and patch: " + version);
    // The text must be exactly "0": "4.2.0" leads to the release notes under "420/", while "4.2.3"
    // leads to the change log anchor ending in "423".
    if (parts[2] == "0")
        return std::string(kReleaseNotesBase) + parts[0] + parts[1] + "0/";
    return std::string(kChangeLogBase) + parts[0] + parts[1] + parts[2];
}

int Utils::ParseIntWithTrailingGarbage(std::string_view text)
{
    text = Trim(text);
    // The limit includes the sign and keeps the value far from overflow: "12345678" gives 1234567
    // and "-1234567" gives -123456.
    constexpr size_t kMaxCharacters = 7;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    int value = 0;
    bool anyDigit = false;
    while (i < text.size() && i < kMaxCharacters && IsAsciiDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        anyDigit = true;
        ++i;
    }
    if (!anyDigit)
        return 0;
    return negative ? -value : value;
}

int Utils::ParseIntWithLeadingAndTrailingGarbage(std::string_view text)
{
    size_t first = 0;
    // A minus sign is skipped along with the other leading characters, so "x-12b" gives 12.
    while (first < text.size() && !IsAsciiDigit(text[first]))
        ++first;
    return ParseIntWithTrailingGarbage(text.substr(first));
}

std::optional<std::string> Utils::TrimEndingDigitsAndWhitespace(std::string_view text)
{
    // "Lead 2 10" becomes "Lead"; text made only of digits and blanks gives nothing.
    while (!text.empty() && (IsAsciiDigit(text.back()) || IsWhitespace(text.back())))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

std::string Utils::AddFileSuffix(const std::string& path, const std::string& suffix)
{
    size_t slash = path.find_last_of('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/song" with "-x" becomes "a.b/song-x",
    // while "song.wav" becomes "song-x.wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

bool Utils::ResourceExists(const std::string& name)
{
    return Resources::Exists(name);
}

std::vector<uint8_t> Utils::LoadResourceData(const std::string& name)
{
    auto bytes = Resources::Find(name);
    if (!bytes)
        return {};
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::string Utils::ReadEmbeddedResourceString(const std::string& name)
{
    auto bytes = Resources::Find(name);
    if (!bytes)
        return {};
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return std::string(SkipByteOrderMark(text));
}

std::vector<std::string> Utils::ReadEmbeddedResourceLines(const std::string& name)
{
    std::string text = ReadEmbeddedResourceString(name);
    std::vector<std::string> lines;
    size_t start = 0;
    // Running one past the end lets the end of the text close a last line that has no newline.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        // Empty lines are dropped, which also stops the pair \r\n from yielding an extra one.
        if (i > start)
            lines.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

std::string Utils::GetTemporaryDiretory()
{
    // One private folder per user and process, removed when the process exits;
    // never a shared fixed path that another instance could be using.
    static std::once_flag once;
    static std::string folder;
    std::call_once(once, [] {
        const char* base = std::getenv("XDG_RUNTIME_DIR");
        // A base folder counts only when it is set, not empty and writable; otherwise the next
        // choice is tried.
        if (!base || !*base || access(base, W_OK) != 0)
            base = std::getenv("TMPDIR");
        if (!base || !*base || access(base, W_OK) != 0)
            base = "/tmp";
        std::string pattern = std::string(base) + "/OstraStudio-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // mkdtemp writes the final name over the X characters, hence the writable, null-terminated
        // copy. If it fails, the path stays empty and later calls return that without trying
        // again.
        if (mkdtemp(name.data())) {
            folder = name.data();
            // The handler can capture nothing, so it reads the static folder, which was built
            // before this registration and is therefore destroyed after the handler runs.
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            });
        }
    });
    return folder;
}

float Utils::Saturate(float x)
{
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 1.0f;
    return x; // NaN stays NaN
}

float Utils::BiLerp(float a, float b, float c, float d, float tx, float ty)
{
    // tx blends a to b and c to d, then ty blends from the first result to the second.
    return (a * (1 - tx) + b * tx) * (1 - ty) + ty * (c * (1 - tx) + d * tx);
}

float Utils::Triangle(float p)
{
    // Over one period the wave runs 0, 1, 0, -1, 0 at 0, 0.25, 0.5, 0.75 and 1. The phase is not
    // wrapped here.
    if (p < 0.25f)
        return 4 * p;
    if (p > 0.75f)
        return 4 * p - 4;
    return 2 - 4 * p;
}

float Utils::Mod(float a, float b)
{
    float sign = a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f);
    float absA = std::abs(a), absB = std::abs(b);
    // The result takes the sign of a and ignores that of b: -7 and 3 give -1. A zero b gives NaN.
    return sign * (absA - std::floor(absA / absB) * absB);
}

float Utils::Frac(float x)
{
    // The sign is kept: -1.25 gives -0.25.
    return x - std::trunc(x);
}

double Utils::Frac(double x)
{
    return x - std::trunc(x);
}

bool Utils::IsEvenlyDivisible(float a, float b, float epsilon)
{
    // The half-epsilon shift also accepts a quotient just under a whole number: 2.9999 with
    // epsilon 0.001 becomes 3.0004, whose fraction 0.0004 passes.
    return epsilon > Frac(a / b + epsilon / 2);
}

int Utils::ToInt(double x)
{
    // NaN fails both range tests below, and casting it would be undefined.
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0)
        return std::numeric_limits<int>::max();
    // The bound is one below the smallest int because values between the two still truncate into
    // range.
    if (x <= -2147483649.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

int Utils::SignedCeil(float x)
{
    // Rounds away from zero: 1.2 gives 2 and -1.2 gives -2.
    return ToInt(x > 0 ? std::ceil(x) : std::floor(x));
}

int Utils::SignedFloor(float x)
{
    // Rounds toward zero: 1.8 gives 1 and -1.8 gives -1.
    return ToInt(x >= 0 ? std::floor(x) : std::ceil(x));
}

int Utils::FloorToInt(float x) { return ToInt(std::floor(x)); }
int Utils::FloorToInt(double x) { return ToInt(std::floor(x)); }
int Utils::CeilToInt(float x) { return ToInt(std::ceil(x)); }
int Utils::CeilToInt(double x) { return ToInt(std::ceil(x)); }

int Utils::RoundToInt(float x)
{
    // The constant is the largest float below 0.5. Adding 0.5 itself to that same value would
    // round up to 1. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return ToInt(std::trunc(x + std::copysign(0.49999997f, x)));
}

int Utils::RoundToInt(double x)
{
    return ToInt(std::trunc(x + std::copysign(0.49999999999999994, x)));
}

int Utils::NextPowerOfTwo(int x)
{
    if (x <= 0)
        return 0;
    int p = 1;
    // The cap at 2^30 keeps the shift from overflowing, so larger inputs also return 2^30. 5 gives
    // 8, and 8 stays 8.
    while (p < x && p < (1 << 30))
        p <<= 1;
    return p;
}

int Utils::Log2Int(int x)
{
    // The bit count below is undefined for zero, so zero gets its own answer.
    if (x == 0)
        return std::numeric_limits<int>::min();
    return 31 - __builtin_clz(static_cast<uint32_t>(x));
}

int Utils::IntegerPow(int a, int n)
{
    uint32_t result = 1;
    for (int i = 0; i < n; ++i)
        result *= static_cast<uint32_t>(a); // wraps like 32-bit arithmetic
    return static_cast<int>(result);
}

int Utils::NumberOfSetBits(uint32_t x) { return __builtin_popcount(x); }
int Utils::NumberOfSetBits(uint64_t x) { return __builtin_popcountll(x); }

void Utils::ReverseBits(std::vector<uint8_t>& bytes)
{
    for (uint8_t& b : bytes)
        b = ReverseBits(b);
}

int Utils::GCD(int a, int b)
{
    // Euclid on the magnitudes; on signed values a negative operand ends the
    // loop early with a divisor that reduces -2/4 to 0/1.
    uint32_t x = static_cast<uint32_t>(a < 0 ? -static_cast<int64_t>(a) : a);
    // Widening before negating makes the magnitude of the smallest int representable.
    uint32_t y = static_cast<uint32_t>(b < 0 ? -static_cast<int64_t>(b) : b);
    // 12 and 18 go to 18 and 12, then 12 and 6, then 6 and 0, giving 6. With one zero operand the
    // other's magnitude is returned.
    while (y > 0) {
        uint32_t t = x % y;
        x = y;
        y = t;
    }
    return static_cast<int>(x);
}

void Utils::SimplifyFraction(int& numerator, int& denominator)
{
    int g = GCD(numerator, denominator);
    // The divisor is zero only for 0/0, which is left as it is.
    if (g == 0)
        return;
    numerator /= g;
    denominator /= g;
}

std::vector<int> Utils::GetFactors(int n, int maximum)
{
    std::vector<int> factors;
    // Factors come largest first and 1 is left out: 12 with maximum 12 gives 12, 6, 4, 3, 2.
    for (int f = maximum; f >= 2; --f)
        if (n % f == 0)
            factors.push_back(f);
    return factors;
}

int Utils::Min(const std::vector<int>& values)
{
    if (values.empty())
        throw std::out_of_range("Min of an empty array");
    return *std::min_element(values.begin(), values.end());
}

int Utils::Max(const std::vector<int>& values)
{
    if (values.empty())
        throw std::out_of_range("Max of an empty array");
    return *std::max_element(values.begin(), values.end());
}

int Utils::Sum(const std::vector<int>& values)
{
    if (values.empty())
        throw std::out_of_range("Sum of an empty array");
    // Unsigned addition wraps on overflow, where signed addition would be undefined.
    uint32_t sum = 0;
    for (int v : values)
        sum += static_cast<uint32_t>(v);
    return static_cast<int>(sum);
}

void Utils::RotatePoint2D(float angle, float& x, float& y)
{
    float c = std::cos(angle), s = std::sin(angle);
    // Both results are computed before either is stored, since each needs the old x and y.
    float nx = x * c - y * s;
    float ny = x * s + y * c;
    x = nx;
    y = ny;
}

void Utils::ToCartesian(float angle, float radius, float& x, float& y)
{
    x = std::cos(angle) * radius;
    y = std::sin(angle) * radius;
}

void Utils::Normalize(float& x, float& y)
{
    // The lower limit on the squared length avoids dividing by zero: a zero vector stays zero, and
    // one shorter than 0.0001 stays shorter than 1.
    float inv = 1.0f / std::sqrt(std::max(x * x + y * y, 1e-8f));
    x *= inv;
    y *= inv;
}

int Utils::InterlockedMax(std::atomic<int>& location, int value)
{
    int previous = location.load();
    // A failed exchange reloads previous, so the loop retries only while the stored value is still
    // smaller.
    while (previous < value && !location.compare_exchange_weak(previous, value)) {
    }
    return previous;
}

void Utils::PadToNextBank(std::vector<uint8_t>& bytes, int bankSize)
{
    // With a bank size of 4, 5 bytes grow to 8 and 8 stay 8. The size must not be zero.
    while (bytes.size() % static_cast<size_t>(bankSize) != 0)
        bytes.push_back(0);
}

int Utils::HashCombine(int a, int b)
{
    uint32_t ua = static_cast<uint32_t>(a);
    // The right shift is done on the signed a and carries its sign; shifting ua instead would
    // change the hashes of negative values.
    uint32_t mix = static_cast<uint32_t>(b) + 0x9E3779B9u + (ua << 6) + static_cast<uint32_t>(a >> 2);
    return static_cast<int>(ua ^ mix);
}

int64_t Utils::HashCombine(int64_t x, int64_t a)
{
    constexpr uint64_t kMul = 0x9DDFEA08EB382D69ull;
    x = static_cast<int64_t>(static_cast<uint64_t>(x ^ a) * kMul);
    // Uses the x just mixed above, so these two steps cannot be swapped.
    a = static_cast<int64_t>(static_cast<uint64_t>(a ^ x ^ (x >> 47)) * kMul);
    return static_cast<int64_t>(static_cast<uint64_t>(a ^ (a >> 47)) * kMul);
}

namespace ReinterpretCastExtensions {

float AsFloat(int32_t bits)
{
    float f;
    // Copying the bytes keeps the bit pattern, where reading through a cast pointer would break
    // the aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int32_t AsInt(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace ReinterpretCastExtensions

} // namespace ostra
