/*
 * Keeps the voice state common to the FM kinds and the rules for changing, saving and loading it.
 * A subclass constructor calls Init to size the operator arrays and apply its patch; EditVoice
 * stores later edits and ignores registers the kind lacks. Loading reads every field, checks each
 * array's length, then clamps to the kind's RegisterRanges.
 */
#include "generators/ym/YMFMGenerator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "generators/ym/YMFMGeneratorParameters.h"
#include "model/base/CorruptedDataError.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/ProjectBuffer.h"

namespace ostra {

namespace {

// An int32 count, then the elements (a byte 1 or 0 per flag). A loaded array
// whose count is not `count` fails the load as corrupted: operator indices
// run up to `count`.
template <typename T>
void SerializeOperatorArray(ProjectBuffer& buffer, std::vector<T>& values, size_t count)
{
    // The optional lets an absent array be told from an empty one. The vector is moved in, so the
    // move back at the end is needed when writing too.
    std::optional<std::vector<T>> stored(std::move(values));
    buffer.Serialize(stored);
    if (!stored || stored->size() != count)
        throw CorruptedDataError("FM generator operator array of the wrong size");
    values = std::move(*stored);
}

void ClampAll(std::vector<int32_t>& values, const YMRegisterRange& range)
{
    // A register the kind lacks has no bounds to clamp to, so its loaded values are kept as they
    // are.
    if (!range.Exists())
        return;
    for (int32_t& value : values)
        value = range.Clamp(value);
}

void ClampOne(int32_t& value, const YMRegisterRange& range)
{
    if (range.Exists())
        value = range.Clamp(value);
}

} // namespace

YMFMGenerator::YMFMGenerator() = default;

YMFMGenerator::YMFMGenerator(ostra::Instrument* instrument, int32_t id) : Generator(instrument, id) {}

void YMFMGenerator::Init()
{
    // A negative count would become huge as size_t, hence the floor of 0.
    const size_t count = size_t(std::max(MaxNumOperators(), 0));
    for (auto* values : {&attackRates_, &decayRates_, &sustainRates_, &sustainLevels_, &releaseRates_, &levels_,
                         &freqRatios_, &detunes_, &keyScaleRates_, &keyScaleLevels_, &ssgEnvs_, &waveforms_})
        values->assign(count, 0);
    for (auto* flags : {&tremolo_, &vibrato_, &rectified_})
        flags->assign(count, false);
    // Has to follow the sizing above, which would overwrite the patch with zeros.
    SetDefaultPatch();
}

const ParameterInfo* YMFMGenerator::AlgorithmParameter() const
{
    return Parameters().Find(YMFMGeneratorParameters::Algorithm, true);
}

const FMAlgorithm& YMFMGenerator::Algorithm() const
{
    const std::span<const FMAlgorithm> algorithms = Algorithms();
    const int32_t last = int32_t(algorithms.size()) - 1;
    // The table needs at least one row; the inner max only keeps clamp's bounds in order. With
    // four rows, an algorithm_ of 9 selects row 3.
    return algorithms[size_t(std::clamp(algorithm_, 0, std::max(last, 0)))];
}

// An edit of a register the kind lacks returns before InstrumentRegisterEdited, so it leaves a
// YM2413 voice on its current patch. An accepted edit notifies even when the value stays the same.
void YMFMGenerator::EditVoice(int32_t& field, int32_t value, const YMRegisterRange& range)
{
    if (!range.Exists())
        return;
    Store(field, value, range);
    InstrumentRegisterEdited();
}

void YMFMGenerator::EditVoice(std::vector<int32_t>& field, int32_t op, int32_t value, const YMRegisterRange& range)
{
    if (!range.Exists())
        return;
    StoreOp(field, op, value, range);
    InstrumentRegisterEdited();
}

void YMFMGenerator::EditVoice(std::vector<bool>& field, int32_t op, bool value, const YMRegisterRange& range)
{
    if (!range.Exists())
        return;
    StoreOp(field, op, value, range);
    InstrumentRegisterEdited();
}

void YMFMGenerator::SerializeParameterValues(ProjectBuffer& buffer)
{
    Generator::SerializeParameterValues(buffer);
    // The order of these lists is the file layout for both reading and writing, and the fields are
    // stored whatever the kind; reordering or dropping one would misread existing files.
    for (int32_t* value : {&algorithm_, &feedback_, &pan_, &lfo_, &tremoloScale_, &vibratoScale_, &patch_})
        buffer.Serialize(*value);
    const size_t count = size_t(MaxNumOperators());
    for (auto* values : {&attackRates_, &decayRates_, &sustainRates_, &sustainLevels_, &releaseRates_, &levels_,
                         &freqRatios_, &detunes_, &keyScaleRates_, &keyScaleLevels_, &ssgEnvs_, &waveforms_})
        SerializeOperatorArray(buffer, *values, count);
    for (auto* flags : {&tremolo_, &vibrato_, &rectified_})
        SerializeOperatorArray(buffer, *flags, count);
    blipSettings_.Serialize(buffer);
    if (buffer.IsReading())
        ClampLoadedRegisters();
}

void YMFMGenerator::ClampLoadedRegisters()
{
    const YMRegisterRanges& ranges = RegisterRanges();
    // Does nothing where the kind has no algorithm range. The clamp after it still applies, so
    // with a one-row table any loaded value becomes 0.
    ClampOne(algorithm_, ranges.algorithm);
    // The algorithm indexes the kind's table even on a kind that fixes it.
    algorithm_ = std::clamp(algorithm_, 0, std::max(int32_t(Algorithms().size()) - 1, 0));
    ClampOne(feedback_, ranges.feedback);
    ClampOne(pan_, ranges.pan);
    ClampOne(lfo_, ranges.lfo);
    ClampOne(tremoloScale_, ranges.tremoloScale);
    ClampOne(vibratoScale_, ranges.vibratoScale);
    // Only the index is clamped and no patch is decoded, so the operator values from the file
    // stand.
    ClampOne(patch_, ranges.patch);
    ClampAll(attackRates_, ranges.attackRate);
    ClampAll(decayRates_, ranges.decayRate);
    ClampAll(sustainRates_, ranges.sustainRate);
    ClampAll(sustainLevels_, ranges.sustainLevel);
    ClampAll(releaseRates_, ranges.releaseRate);
    ClampAll(levels_, ranges.level);
    ClampAll(freqRatios_, ranges.freqRatio);
    ClampAll(detunes_, ranges.detune);
    ClampAll(keyScaleRates_, ranges.keyScaleRate);
    ClampAll(keyScaleLevels_, ranges.keyScaleLevel);
    ClampAll(ssgEnvs_, ranges.ssgEnvelope);
    ClampAll(waveforms_, ranges.waveform);
}

} // namespace ostra
