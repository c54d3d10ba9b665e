#pragma once
// The feedback bend (LimitFeedback's values beyond full scale) of a flushed
// run, eight values at a time in vectors, for processors with AVX2 and
// fused multiply-add. The C library picks its float exponential for such a
// processor too, and this one makes the very same operations (the same
// table, constants, fused products and roundings), so each bent value is
// the one the one-value form gives, bit for bit; the test holds the two to
// each other over every float magnitude beyond full scale.
namespace oc {

// Whether this processor can run BendFlushedRunInVectors (asked once).
bool BendsInVectors();
// BendFlushedRunOneByOne's result for a run already flushed: values beyond
// full scale bent, those not finite dropped, the rest left as they are.
void BendFlushedRunInVectors(float* values, int n);

// The exponential the bend takes, four at a time: e[i] = e^x[i] for the
// whole fours of n, each x[i] within [-30, 0] (what a magnitude up to 16
// gives), as the C library's float exponential gives it.
void ExpInVectors(const float* x, float* e, int n);

} // namespace oc
