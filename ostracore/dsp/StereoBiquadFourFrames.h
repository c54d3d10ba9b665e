#pragma once
// The recursion of two Biquads stepped four frames at a time. The state
// (z1, z2) of a transposed direct form II section is a state-space state:
// s[n+1] = A s[n] + B x[n], y[n] = C s[n] + D x[n]. Four frames on, the new
// state is A^4 s plus the inputs' terms, and the four outputs come from s and
// the inputs alone, so only one 2x2 product per four frames depends on the
// frame before: a much shorter serial path than one step per frame. The
// matrices are worked out once per coefficient change. The sums differ from
// the one-frame form only in rounding (all taken in double).
#include "dsp/Biquad.h"

namespace oc {

class StereoBiquadFourFrames {
public:
    using Doubles = double __attribute__((vector_size(2 * sizeof(double))));

    StereoBiquadFourFrames() : StereoBiquadFourFrames(BiquadCoefficients{}, BiquadCoefficients{}) {}
    StereoBiquadFourFrames(const BiquadCoefficients& left, const BiquadCoefficients& right)
    {
        const Side l = Side::Of(left), r = Side::Of(right);
        for (int k = 0; k < 4; ++k) {
            markov_[k] = Doubles{l.markov[k], r.markov[k]};
            fromStateU_[k] = Doubles{l.fromState[k][0], r.fromState[k][0]};
            fromStateV_[k] = Doubles{l.fromState[k][1], r.fromState[k][1]};
            inputToU_[k] = Doubles{l.inputToState[k][0], r.inputToState[k][0]};
            inputToV_[k] = Doubles{l.inputToState[k][1], r.inputToState[k][1]};
        }
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                fourSteps_[i][j] = Doubles{l.fourSteps[i][j], r.fourSteps[i][j]};
    }

    // Four frames {left, right} in `x` from state (u, v) = (z1, z2): their
    // outputs into `y`, the state four frames on back into (u, v).
    void Step(Doubles& u, Doubles& v, const Doubles x[4], Doubles y[4]) const
    {
        y[0] = u + markov_[0] * x[0];
        y[1] = fromStateU_[1] * u + fromStateV_[1] * v + markov_[1] * x[0] + markov_[0] * x[1];
        y[2] = fromStateU_[2] * u + fromStateV_[2] * v + markov_[2] * x[0] + markov_[1] * x[1] + markov_[0] * x[2];
        y[3] = fromStateU_[3] * u + fromStateV_[3] * v + markov_[3] * x[0] + markov_[2] * x[1] + markov_[1] * x[2] +
               markov_[0] * x[3];
        const Doubles inU = inputToU_[0] * x[0] + inputToU_[1] * x[1] + inputToU_[2] * x[2] + inputToU_[3] * x[3];
        const Doubles inV = inputToV_[0] * x[0] + inputToV_[1] * x[1] + inputToV_[2] * x[2] + inputToV_[3] * x[3];
        const Doubles nextU = fourSteps_[0][0] * u + fourSteps_[0][1] * v + inU;
        v = fourSteps_[1][0] * u + fourSteps_[1][1] * v + inV;
        u = nextU;
    }

private:
    // One side's matrices, from its coefficients: A = [[-a1, 1], [-a2, 0]],
    // B = [b1 - a1 b0, b2 - a2 b0], C = [1, 0], D = b0.
    struct Side {
        double markov[4];          // D, C B, C A B, C A^2 B
        double fromState[4][2];    // C A^k
        double inputToState[4][2]; // A^(3-k) B: frame k's input in the state four frames on
        double fourSteps[2][2];    // A^4

        static Side Of(const BiquadCoefficients& c)
        {
            using Matrix = double[2][2];
            const double a1 = c.a1, a2 = c.a2, b0 = c.b0;
            const Matrix a = {{-a1, 1.0}, {-a2, 0.0}};
            const double b[2] = {c.b1 - a1 * b0, c.b2 - a2 * b0};
            Side s{};
            double power[2][2] = {{1.0, 0.0}, {0.0, 1.0}}; // A^k
            double powerB[4][2];                           // A^k B
            for (int k = 0; k < 4; ++k) {
                s.fromState[k][0] = power[0][0];
                s.fromState[k][1] = power[0][1];
                powerB[k][0] = power[0][0] * b[0] + power[0][1] * b[1];
                powerB[k][1] = power[1][0] * b[0] + power[1][1] * b[1];
                double next[2][2];
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        next[i][j] = power[i][0] * a[0][j] + power[i][1] * a[1][j];
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        power[i][j] = next[i][j];
            }
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    s.fourSteps[i][j] = power[i][j];
            s.markov[0] = b0;
            for (int k = 1; k < 4; ++k)
                s.markov[k] = powerB[k - 1][0];
            for (int k = 0; k < 4; ++k) {
                s.inputToState[k][0] = powerB[3 - k][0];
                s.inputToState[k][1] = powerB[3 - k][1];
            }
            return s;
        }
    };

    Doubles markov_[4];
    Doubles fromStateU_[4], fromStateV_[4];
    Doubles inputToU_[4], inputToV_[4];
    Doubles fourSteps_[2][2];
};

} // namespace oc
