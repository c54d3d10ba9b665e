/*
 * Gathers the shared helpers as static members of one class, so callers need no instance. Short
 * ones and templates are defined here, the rest in Utils.cpp. The step rounding helpers rest on
 * integer division, which cuts toward zero, so their names hold for non-negative values and
 * positive steps. BinarySearch needs a list already sorted in the order its comparison reports.
 */
#pragma once
// Small shared helpers: numbers, text, embedded resources, lists, hashing.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class Utils {
public:
    static constexpr uint8_t BitLookups[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    static constexpr double MinNormalDouble = 2.2250738585072014E-308;

    // Zoom snapping with the step s (a power-of-two exponent step).
    static float FloorZoomToFactor(float zoom, float s);
    static float CeilZoomToFactor(float zoom, float s);
    static float SnapZoomToFactor(float zoom, float s);
    static float RoundUpToPowerOfTwo(float x);
    static float SnapIfAlmostPowerOfTwo(float x, float tolerance);

    // Takes a position within one octave, counted from C as 0. Higher notes are not reduced: 13
    // gives false although 1 gives true.
    static bool IsBlackKey(int semitone);
    // The result is negative when scrolling toward the start, and its size does not exceed a
    // non-negative maximum.
    static int ComputeScrollAmount(float pointer, float edge, float margin, float maximum, bool towardStart);

    // The program's web site, and the description of its latest published
    // release that the release check reads.
    static constexpr const char* WebSiteUrl = "https://ostrastudio.org";
    static constexpr const char* LatestReleaseUrl = "https://ostrastudio.org/api/releases/latest";

    // Release notes.
    static std::string SplitVersionNumber(const std::string& version, int& last);
    // Throws when there are fewer than three parts separated by dots; parts after the third are
    // ignored.
    static std::string GetReleaseUrl(const std::string& version);

    // Text.
    static int ParseIntWithTrailingGarbage(std::string_view text);
    static int ParseIntWithLeadingAndTrailingGarbage(std::string_view text);
    static bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
    static std::optional<std::string> TrimEndingDigitsAndWhitespace(std::string_view text);
    static std::string AddFileSuffix(const std::string& path, const std::string& suffix);
    // Null becomes an empty string, because building a std::string from null is undefined.
    static std::string PtrToStringUTF8(const char* text) { return text ? std::string(text) : std::string(); }
    static std::string PtrToStringAnsi(const char* text) { return text ? std::string(text) : std::string(); }

    // Embedded resources.
    static bool ResourceExists(const std::string& name);
    // A missing resource and an empty one both give an empty vector; ResourceExists tells them
    // apart.
    static std::vector<uint8_t> LoadResourceData(const std::string& name);
    static std::vector<uint8_t> ReadEmbeddedResourceByte(const std::string& name) { return LoadResourceData(name); }
    static std::string ReadEmbeddedResourceString(const std::string& name);
    static std::vector<std::string> ReadEmbeddedResourceLines(const std::string& name);

    // A folder private to this user and process, made on first use.
    static std::string GetTemporaryDiretory();

    // Numbers.
    static float Saturate(float x);
    static float Square(float x) { return x * x; }
    static float BiLerp(float a, float b, float c, float d, float tx, float ty);
    // Meant for 0 to 1 and does not clamp: 0.25 gives 0.15625, and the slope is zero at both ends.
    static float SmoothStep(float x) { return x * x * (3 - 2 * x); }
    // Flatter at both ends than SmoothStep: 0.25 gives about 0.104. The input is not clamped here
    // either.
    static float SmootherStep(float x) { return x * x * x * (x * (x * 6 - 15) + 10); }
    static float Triangle(float phase);
    static float Mod(float a, float b);
    static float Frac(float x);
    static double Frac(double x);
    static bool IsEvenlyDivisible(float a, float b, float epsilon);
    // The comparison is strict, so an epsilon of 0 rejects even equal values.
    static bool IsNearlyEqual(float a, float b, float epsilon) { return std::abs(a - b) < epsilon; }
    static bool IsNearlyEqual(int a, int b, int epsilon) { return std::abs(a - b) < epsilon; }
    static bool CompareFloats(float a, float b, float epsilon) { return std::abs(a - b) < epsilon; }
    static int SignedCeil(float x);
    static int SignedFloor(float x);
    static int FloorToInt(float x);
    static int FloorToInt(double x);
    static int CeilToInt(float x);
    static int CeilToInt(double x);
    static int RoundToInt(float x);
    static int RoundToInt(double x);
    // Float to int32 as the program expects: 2^31 and above saturate, NaN is 0.
    static int ToInt(double x);
    // The flag is set but never cleared, so the caller starts it at false and can collect the
    // outcome of several calls in it.
    template <class T>
    static T Clamp(T x, T low, T high, bool& clamped)
    {
        if (x < low) {
            clamped = true;
            return low;
        }
        if (x > high) {
            clamped = true;
            return high;
        }
        return x;
    }
    template <class T>
    static T SafeClamp(T x, T a, T b)
    {
        // std::clamp requires its bounds in order, so they are sorted first: bounds 8 and 2 work
        // like 2 and 8.
        return std::clamp(x, std::min(a, b), std::max(a, b));
    }
    // 13 with step 8 gives 8.
    static int RoundDown(int x, int step) { return step * (x / step); }
    // 13 with step 8 becomes 20 / 8 = 2 steps, or 16; an exact multiple stays put.
    static int RoundUp(int x, int step) { return step * ((x + step - 1) / step); }
    // Halves go up: with step 8, 11 gives 8 and 12 gives 16.
    static int Round(int x, int step) { return step * ((x + step / 2) / step); }
    static int RoundDownAndClamp(int x, int step, int minimum) { return std::max(RoundDown(x, step), minimum); }
    // The limit is applied after rounding, so the result need not be a multiple of step: 13 with
    // step 8 and maximum 15 gives 15.
    static int RoundUpAndClamp(int x, int step, int maximum) { return std::min(RoundUp(x, step), maximum); }
    static int DivideAndRoundUp(int a, int b) { return (a + b - 1) / b; }
    static int DivideAndRoundDown(int a, int b) { return a / b; }
    static bool IsOdd(int x) { return (x & 1) != 0; }
    static bool IsEven(int x) { return (x & 1) == 0; }
    // Moves up to the next odd number where needed: 4 gives 5. MakeEven goes down instead, from 5
    // to 4.
    static int MakeOdd(int x) { return x | 1; }
    static int MakeEven(int x) { return x & ~1; }
    // x & (x - 1) clears the lowest set bit, so nothing remains when there was just one: 8 & 7 is
    // 0. Zero passes as well.
    static bool IsPowerOfTwo(int x) { return (x & (x - 1)) == 0; }
    static int NextPowerOfTwo(int x);
    // The result is strictly below x for positive inputs up to 2^30: 9 gives 16 / 2 = 8, but 8
    // gives 4 and 1 gives 0.
    static int PrevPowerOfTwo(int x) { return NextPowerOfTwo(x) / 2; }
    static int Log2Int(int x);
    static int IntegerPow(int a, int n);
    static int NumberOfSetBits(uint32_t x);
    static int NumberOfSetBits(uint64_t x);
    // Reverses each half through the table and swaps the halves: 0x01 looks up 8 for its low half
    // and becomes 0x80.
    static uint8_t ReverseBits(uint8_t b) { return static_cast<uint8_t>((BitLookups[b & 15] << 4) | BitLookups[b >> 4]); }
    static void ReverseBits(std::vector<uint8_t>& bytes);
    // Treats 255 as one: 255 times 128 gives 128, and 128 times 128 gives 64.
    static int ColorMultiply(int a, int b) { return std::min(a * b / 255, 255); }
    // Of the magnitudes, so a negative numerator simplifies like a positive one.
    static int GCD(int a, int b);
    static void SimplifyFraction(int& numerator, int& denominator);
    static std::vector<int> GetFactors(int n, int maximum);
    static std::vector<int> GetFactors(int n) { return GetFactors(n, n); }
    static int Min(const std::vector<int>& values);
    static int Max(const std::vector<int>& values);
    static int Sum(const std::vector<int>& values);
    static float DegreesToRadians(float x) { return x * 3.1415927f / 180; }
    static void RotatePoint2D(float angle, float& x, float& y);
    static void ToCartesian(float angle, float radius, float& x, float& y);
    static float Dot(float ax, float ay, float bx, float by) { return ax * bx + ay * by; }
    // Positive when b lies counterclockwise from a with y pointing up: (1, 0) and (0, 1) give 1.
    // Parallel vectors give 0.
    static float Cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }
    static void Normalize(float& x, float& y);
    // Returns the value held before the call, not the maximum; a result below value means that
    // this call raised it.
    static int InterlockedMax(std::atomic<int>& location, int value);
    static void PadToNextBank(std::vector<uint8_t>& bytes, int bankSize);

    // Hashing.
    static int HashCombine(int a, int b);
    static int64_t HashCombine(int64_t x, int64_t a);

    // Sorted-list search: the comparison gives an element's order relative to
    // the sought item (negative: the element comes before it). Returns the
    // index of an equal element (found true), else the index of the last
    // element before the item, -1 when none.
    template <class T, class Compare>
    static int BinarySearch(const std::vector<T>& list, Compare compare, bool& found)
    {
        int low = 0, high = static_cast<int>(list.size()) - 1;
        // Elements before low precede the item and those after high follow it. For 25 in 10, 20,
        // 30 the middle 20 moves low to 2, then 30 moves high to 1.
        while (low <= high) {
            int mid = low + (high - low) / 2;
            int order = compare(list[static_cast<size_t>(mid)]);
            if (order == 0) {
                found = true;
                return mid;
            }
            if (order < 0)
                low = mid + 1;
            else
                high = mid - 1;
        }
        found = false;
        // Once the bounds have crossed, high is the last element before the item, and an empty
        // list gives -1 straight away. Adding 1 gives the place to insert.
        return high;
    }

    template <class T>
    static void Swap(T& a, T& b)
    {
        std::swap(a, b);
    }
    template <class T>
    static void Swap(std::vector<T>& list, int i, int j)
    {
        // The indexes are not checked and must lie within the list.
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
    template <class T>
    static bool CompareArrays(const std::vector<T>& a, const std::vector<T>& b)
    {
        return a == b;
    }
    // Optionally empties target, then adds every pair of source; a key already
    // in target is an error.
    template <class Map>
    static void CopyDictionary(Map& target, const Map& source, bool clearFirst)
    {
        if (clearFirst)
            target.clear();
        // Pairs are added one at a time, so an exception leaves the earlier ones in target.
        for (const auto& [key, value] : source)
            if (!target.emplace(key, value).second)
                throw std::invalid_argument("CopyDictionary: key already present");
    }
    template <class T>
    static void DisposeAndNullify(T& reference)
    {
        // Works on types with a reset method, such as smart pointers and std::optional; one that
        // is already empty stays empty.
        reference.reset();
    }
};

namespace ReinterpretCastExtensions {
// Reinterprets the bits without converting the number: 0x3F800000 gives 1.0, and AsInt turns it
// back.
float AsFloat(int32_t bits);
int32_t AsInt(float value);
} // namespace ReinterpretCastExtensions

} // namespace ostra
