#include <cmath>

#include "model/envelopes/Curve.h"

namespace ostra {

namespace {

using Samples = Curve::SubdivisionArray;
constexpr int Last = Curve::SubdivisionCount - 1;

Samples Uniform()
{
    Samples s{};
    for (int j = 0; j <= Last; ++j)
        s[size_t(j)] = float(j) / float(Last);
    return s;
}

// Power +-1: steps of 1/32 up to 14/32, then of 1/16.
Samples PowerOne()
{
    Samples s{};
    for (int j = 0; j <= 14; ++j)
        s[size_t(j)] = float(j) / 32.0f;
    for (int j = 15; j < Last; ++j)
        s[size_t(j)] = float(16 + 2 * (j - 15)) / 32.0f;
    s[Last] = 1.0f;
    return s;
}

// Power +5 rises so late that almost every sample sits near the end.
constexpr Samples PowerPlusFive = {0.0f,       0.5f,       0.75f,      0.8125f,    0.84375f,   0.875f,
                                   0.890625f,  0.90625f,   0.921875f,  0.9296875f, 0.9375f,    0.9453125f,
                                   0.953125f,  0.9609375f, 0.96484375f, 0.96875f,  0.97265625f, 0.9765625f,
                                   0.98046875f, 0.984375f, 0.98828125f, 0.9921875f, 0.99609375f, 1.0f};

constexpr Samples PowerMinusFive = {0.0f,          1 / 256.0f,  2 / 256.0f,  3 / 256.0f,  4 / 256.0f,   5 / 256.0f,
                                    6 / 256.0f,    7 / 256.0f,  8 / 256.0f,  9 / 256.0f,  10 / 256.0f,  12 / 256.0f,
                                    14 / 256.0f,   16 / 256.0f, 18 / 256.0f, 20 / 256.0f, 24 / 256.0f,  28 / 256.0f,
                                    32 / 256.0f,   40 / 256.0f, 48 / 256.0f, 64 / 256.0f, 128 / 256.0f, 1.0f};

// The powers in between: a power law that crowds the samples towards the
// end (positive powers) or the start (negative powers) more with each step.
Samples Crowded(int power)
{
    Samples s{};
    const float exponent = float(std::abs(power));
    for (int j = 0; j <= Last; ++j) {
        const float u = float(j) / float(Last);
        s[size_t(j)] = power > 0 ? 1.0f - std::pow(1.0f - u, exponent) : std::pow(u, exponent);
    }
    s[0] = 0.0f;
    s[Last] = 1.0f;
    return s;
}

std::array<Samples, 11> PlainRow()
{
    std::array<Samples, 11> row{};
    for (int power = -5; power <= 5; ++power)
        row[size_t(power + 5)] = Crowded(power);
    row[0] = PowerMinusFive;
    row[4] = PowerOne();
    row[5] = Uniform();
    row[6] = PowerOne();
    row[10] = PowerPlusFive;
    return row;
}

} // namespace

// Smooth-step segments reuse the plain spacing: the smooth-step only
// flattens the ends, which the spacing already resolves well.
const std::array<std::array<Curve::SubdivisionArray, 11>, 2> Curve::SubdivisionSamples = {PlainRow(), PlainRow()};

} // namespace ostra
