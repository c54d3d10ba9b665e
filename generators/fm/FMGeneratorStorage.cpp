/*
 * Moves an FM record to or from a project buffer with one sequence of calls for both directions.
 * After a read, and only then, the operator arrays are fitted to the kind's operator count and the
 * algorithm index is brought into range.
 */
#include "generators/fm/FMGeneratorStorage.h"

#include <algorithm>

#include "generators/fm/FMGeneratorValues.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace fm {

namespace {

// Entries already loaded are kept: levels 0.5, 0.3 with a count of 4 become 0.5, 0.3, 1, 1. The
// fill values match those in CreateOperatorArrays, so a padded operator equals a new one.
void FitOperatorArrays(FMGeneratorValues& values, size_t count)
{
    values.levels.resize(count, 1.0f);
    values.feedbacks.resize(count, 0.0f);
    values.tremolos.resize(count, 0.0f);
    values.vibratos.resize(count, 0.0f);
    values.octaves.resize(count, 0);
    values.semis.resize(count, 0);
    values.cents.resize(count, 0.0f);
}

} // namespace

void SerializeValues(ProjectBuffer& buffer, FMGeneratorValues& values, int32_t numOperators, int32_t numAlgorithms)
{
    // The order of these calls is the stored layout, so moving one breaks reading of existing
    // projects.
    buffer.Serialize(values.algorithm);
    buffer.Serialize(values.lowPass);
    buffer.Serialize(values.highPass);
    buffer.Serialize(values.lfoFreq);
    buffer.Serialize(values.pan);
    buffer.Serialize(values.clipMode);
    buffer.Serialize(values.levels);
    buffer.Serialize(values.feedbacks);
    buffer.Serialize(values.tremolos);
    buffer.Serialize(values.vibratos);
    buffer.Serialize(values.octaves);
    buffer.Serialize(values.semis);
    buffer.Serialize(values.cents);
    // Writing changes nothing in the record.
    if (!buffer.IsReading())
        return;
    FitOperatorArrays(values, size_t(numOperators));
    // The players send the current algorithm's connections to the voice.
    values.algorithm = std::clamp(values.algorithm, 0, numAlgorithms - 1);
}

} // namespace fm
} // namespace ostra
