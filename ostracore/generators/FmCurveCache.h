#pragma once
// Decoded custom operator curves, shared by every FM generator of the
// process. A song plays the same few curves note after note, and each note
// sends its curves again: decoding one costs far more than finding it here.
// Safe to call from several threads; the tables handed out never change.
#include <memory>

#include "generators/FmOperatorWaves.h"

namespace oc {

// The table of a packed curve (see DecodeCustomCurve); null or malformed
// curves give the shared silent table. Copies what it keeps: the caller's
// buffer may change or vanish after the call.
std::shared_ptr<const OperatorWave> DecodedCustomCurve(const float* packed);

// The number of floats of `packed` that decoding reads (0 for none).
int PackedCurveLength(const float* packed);

} // namespace oc
