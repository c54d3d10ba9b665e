#pragma once
// Which bits of the counter t a formula's output level can depend on. The
// output keeps only the low 8 bits of the result, and most waveform formulas
// mask t early ("t&255", "(t>>8)&1"), so their level repeats every few
// hundred counter steps and can be remembered instead of recomputed.
#include <cstdint>

#include "expression/ExpressionProgram.h"

namespace oc {

// A conservative answer: when two counter values agree on every returned
// bit, the low 8 bits of the program's result are the same for both.
uint32_t CounterBitsAffectingLevel(const ExpressionProgram& program);

} // namespace oc
