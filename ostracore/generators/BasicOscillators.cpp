#include "generators/BasicOscillators.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"

namespace oc {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;

double TriangleAt(double phase)
{
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

} // namespace

int StepCountFromValue(float value)
{
    const long steps = std::clamp(std::lround(value), 0L, 16L);
    return steps < 2 ? 0 : static_cast<int>(steps);
}

// ---- Saw -------------------------------------------------------------------

bool SawGenerator::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_SAW_STEPS && std::isfinite(value)) {
        const int steps = StepCountFromValue(value);
        if (steps != steps_) {
            steps_ = steps;
            BuildEdges();
        }
        return true;
    }
    const bool wasInverted = Inverted();
    const bool known = BandLimitedOscillator::SetFloat(pid, value);
    if (Inverted() != wasInverted)
        BuildEdges();
    return known;
}

void SawGenerator::BuildEdges()
{
    Edge* edges = Edges();
    for (int k = 0; k < steps_; ++k)
        edges[k] = {static_cast<double>(k) / steps_, Sign() * (-1.0 + 2.0 * k / (steps_ - 1))};
    SetEdges(steps_);
}

void SawGenerator::Draw(int n, double increment)
{
    if (steps_ > 0) {
        DrawEdges(n, increment);
        return;
    }
    const double sign = Sign();
    const float jump = static_cast<float>(-2.0 * sign);
    float deltas[kBlock];
    double phase = phase_, drawn = Drawn();
    for (int i = 0; i < n; ++i) {
        double next = phase + increment;
        if (next >= 1.0) {
            // The reset of the ramp is its one edge: drawn where the phase
            // wrapped, the ramp itself moves smoothly. A smooth change lands
            // half a sample after a step drawn at the same time, so the edge
            // is drawn half a sample later to line the two up.
            PlaceStep(i + (1.0 - phase) / increment + 0.5, jump);
            drawn += jump;
            next -= 1.0;
        }
        phase = next;
        const auto delta = static_cast<float>(sign * (2.0 * phase - 1.0) - drawn);
        deltas[i] = delta;
        drawn += delta;
    }
    phase_ = phase;
    SmoothRun(deltas, n, drawn);
}

// ---- Square ----------------------------------------------------------------

SquareGenerator::SquareGenerator(float sampleRate) : BandLimitedOscillator(sampleRate)
{
    BuildEdges();
}

bool SquareGenerator::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_SQ_DUTY && std::isfinite(value)) {
        const double duty = std::clamp(value, 0.01f, 0.99f);
        if (duty != duty_) {
            duty_ = duty;
            BuildEdges();
        }
        return true;
    }
    const bool wasInverted = Inverted();
    const bool known = BandLimitedOscillator::SetFloat(pid, value);
    if (Inverted() != wasInverted)
        BuildEdges();
    return known;
}

void SquareGenerator::BuildEdges()
{
    Edge* edges = Edges();
    edges[0] = {0.0, Sign()};
    edges[1] = {duty_, -Sign()};
    SetEdges(2);
}

void SquareGenerator::Draw(int n, double increment)
{
    DrawEdges(n, increment);
}

// ---- Triangle --------------------------------------------------------------

TriangleGenerator::TriangleGenerator(float sampleRate)
    // The integrator leaks at 1 Hz, so rounding can never build up an offset.
    : BandLimitedOscillator(sampleRate), leak_(std::exp(-kTwoPi * 1.0 / sampleRate))
{
    BuildEdges();
}

bool TriangleGenerator::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_TRI_STEPS && std::isfinite(value)) {
        const int steps = StepCountFromValue(value);
        if (steps != steps_) {
            steps_ = steps;
            integral_ = Sign() * TriangleAt(phase_);
            BuildEdges();
        }
        return true;
    }
    const bool wasInverted = Inverted();
    const bool known = BandLimitedOscillator::SetFloat(pid, value);
    if (Inverted() != wasInverted) {
        integral_ = -integral_;
        BuildEdges();
    }
    return known;
}

void TriangleGenerator::BuildEdges()
{
    Edge* edges = Edges();
    if (steps_ == 0) {
        // The slope of the triangle: +1 rising, -1 falling.
        edges[0] = {0.0, Sign()};
        edges[1] = {0.5, -Sign()};
        SetEdges(2);
        return;
    }
    // Level k of n while rising covers phases k/2n .. (k+1)/2n, mirrored on
    // the way down.
    const double n = steps_;
    const auto level = [&](int k) { return Sign() * (-1.0 + 2.0 * k / (n - 1.0)); };
    int count = 0;
    for (int j = 1; j < steps_; ++j)
        edges[count++] = {j / (2.0 * n), level(j)};
    for (int j = steps_ - 1; j >= 1; --j)
        edges[count++] = {1.0 - j / (2.0 * n), level(j - 1)};
    SetEdges(count);
}

void TriangleGenerator::Draw(int n, double increment)
{
    DrawEdges(n, increment);
}

void TriangleGenerator::Shape(float* block, int n, double increment)
{
    if (steps_ > 0)
        return;
    // A slope of 4 per period climbs from -1 to 1 in half a period.
    const double slope = 4.0 * increment;
    for (int i = 0; i < n; ++i) {
        integral_ = leak_ * integral_ + slope * block[i];
        block[i] = static_cast<float>(integral_);
    }
}

// ---- Sine ------------------------------------------------------------------

bool SineGenerator::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_OSC_INVERT && std::isfinite(value)) {
        inverted_ = value != 0.0f;
        return true;
    }
    return SynthesisVoice::SetFloat(pid, value);
}

int SineGenerator::Synthesize(float* left, float* /*right*/, int n)
{
    // A rotating phasor, re-anchored on the exact phase every block so that
    // rounding never accumulates.
    const double step = kTwoPi * frequency_ / sampleRate_;
    double c = std::cos(kTwoPi * phase_), s = std::sin(kTwoPi * phase_);
    const double dc = std::cos(step), ds = std::sin(step);
    const double sign = inverted_ ? -1.0 : 1.0;
    for (int i = 0; i < n; ++i) {
        left[i] = static_cast<float>(sign * s);
        const double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
    }
    phase_ += static_cast<double>(frequency_) / sampleRate_ * n;
    phase_ -= std::floor(phase_);
    return 1;
}

} // namespace oc
