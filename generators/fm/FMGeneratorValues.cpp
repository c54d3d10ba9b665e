/*
 * Gives the seven operator arrays of a record their initial values, replacing earlier entries, so
 * a second call resets every operator.
 */
#include "generators/fm/FMGeneratorValues.h"

namespace ostra {

void FMGeneratorValues::CreateOperatorArrays(int32_t numOperators)
{
    const size_t count = size_t(numOperators);
    levels.assign(count, 1.0f);
    feedbacks.assign(count, 0.0f);
    octaves.assign(count, 0);
    semis.assign(count, 0);
    cents.assign(count, 0.0f);
    tremolos.assign(count, 0.0f);
    vibratos.assign(count, 0.0f);
}

} // namespace ostra
