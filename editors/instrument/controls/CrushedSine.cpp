/*
 * Fills a vector with x, y pairs of a sine that is sampled at a reduced rate and rounded to a
 * number of levels. An accumulator decides at which points a new sample is taken, and the points
 * between repeat the held value.
 */
#include "editors/instrument/controls/CrushedSine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostra {

namespace {

constexpr double kOutputRate = 48000.0;
constexpr double kPeriodsTimesTwo = 8.0;

} // namespace

void BuildCrushedSine(int bitDepth, int sampleRate, int width, int height, int numPoints, std::vector<float>& out)
{
    out.clear();
    if (numPoints < 2)
        return;
    const double last = double(numPoints - 1);
    const double levels = std::pow(2.0, double(bitDepth));
    // A rate of 48000 gives a step of 1, a new sample at each point; 12000 gives 0.25, one at
    // every fourth point.
    const double step = double(std::clamp(sampleRate, 1, int(kOutputRate))) / kOutputRate;
    double accumulator = 0.0;
    double held = 0.0;
    for (int i = 0; i < numPoints; i++) {
        out.push_back(float(double(i) / last * double(width)));
        // The value is written before this round's sampling, so a new sample shows from the next
        // point on. At height 100, a held 1 lands at 90 and -1 at 10.
        out.push_back(float(double(height) * (held * 0.4 + 0.5)));
        accumulator += step;
        if (accumulator >= 1.0) {
            accumulator -= std::floor(accumulator);
            const double sample = std::sin(double(i) / last * std::numbers::pi * kPeriodsTimesTwo);
            // Half to even, as the default rounding mode does.
            held = std::nearbyint(levels * sample) / levels;
        }
    }
}

} // namespace ostra
