/*
 * Answers what is sounding now by scanning the newest frame's records in a readback ring; nothing
 * is kept between calls. The position and envelope queries share CopyNewestFirst and differ only
 * in the filter they pass, which both picks a record and extracts its value. The meter and
 * any-playing queries scan directly, and their visitors return false to end the scan once the
 * answer is known.
 */
#include "engine/readback/ReadbackQueries.h"

#include <algorithm>
#include <array>

#include "engine/readback/ReadbackRingBuffer.h"

namespace ostra::ReadbackQueries {

namespace {

// Keeps the note's start tick beside the value just for sorting; only the value reaches the
// caller.
template <typename Value>
struct Match {
    int32_t NoteTickStart;
    Value Item;
};

// Collects matches of the newest frame on the stack (room for a whole ring),
// sorts them newest note first and copies as many as fit.
template <typename Record, typename Value, typename Select>
int32_t CopyNewestFirst(const ReadbackRingBuffer& ring, std::span<Value> out, Select select)
{
    std::array<Match<Value>, ReadbackRingBuffer::RingBufferSize> matches;
    size_t count = 0;
    ring.ForEachLastFrameData<Record>([&](const Record& record) {
        Value value;
        // The filter fills value only when it accepts the record, so a rejected one is never read.
        // The count check keeps writes inside the array.
        if (select(record, value) && count < matches.size())
            matches[count++] = {record.NoteTickStart, value};
        return true;
    });
    // With notes started at ticks 0, 96 and 48 and room for two, the values of 96 and 48 are
    // returned. Notes with the same start tick come out in no particular order.
    std::sort(matches.begin(), matches.begin() + count,
              [](const auto& a, const auto& b) { return a.NoteTickStart > b.NoteTickStart; });
    const size_t copied = std::min(count, out.size());
    for (size_t i = 0; i < copied; ++i)
        out[i] = matches[i].Item;
    // This is the number copied, not the number found; entries of out beyond it are left
    // untouched, and an empty span gives 0.
    return int32_t(copied);
}

} // namespace

float GetChannelMeter(const ReadbackRingBuffer& meters, int32_t channelId)
{
    // Stays 0 when the newest frame has no record for the channel; otherwise the first match
    // visited decides.
    float rms = 0.0f;
    meters.ForEachLastFrameData<MeterReadbackData>([&](const MeterReadbackData& record) {
        if (record.ChannelId != channelId)
            return true;
        rms = record.Rms;
        return false;
    });
    return rms;
}

bool AnyNonZeroChannelMeter(const ReadbackRingBuffer& meters)
{
    bool any = false;
    meters.ForEachLastFrameData<MeterReadbackData>([&](const MeterReadbackData& record) {
        // A marker's level of -1 is not above zero, so a frame without meters counts as silent.
        // Overwriting any is fine because the scan ends at the first true.
        any = record.Rms > 0.0f;
        return !any;
    });
    return any;
}

int32_t GetPlayingEnvelopeValues(const ReadbackRingBuffer& envelopes, int32_t controllerId, int32_t envelopeId,
                                 std::span<EnvelopeTimeValue> values)
{
    return CopyNewestFirst<EnvelopeReadbackData>(
        envelopes, values, [&](const EnvelopeReadbackData& record, EnvelopeTimeValue& value) {
            // Both ids must match for a record to count.
            if (record.ControllerId != controllerId || record.EnvelopeId != envelopeId)
                return false;
            value = {record.Time, record.Value};
            return true;
        });
}

int32_t GetPlayingWavetablePositions(const ReadbackRingBuffer& wavetables, int32_t wavetableId,
                                     std::span<int32_t> positions)
{
    return CopyNewestFirst<WavetableReadbackData>(wavetables, positions,
                                                  [&](const WavetableReadbackData& record, int32_t& value) {
                                                      if (record.WavetableId != wavetableId)
                                                          return false;
                                                      value = record.Position;
                                                      return true;
                                                  });
}

int32_t GetPlayingSamplePositions(const ReadbackRingBuffer& samples, int32_t sampleId, std::span<int32_t> positions,
                                  bool negateSource)
{
    return CopyNewestFirst<SampleReadbackData>(samples, positions,
                                               [&](const SampleReadbackData& record, int32_t& value) {
                                                   if (record.SampleId != sampleId)
                                                       return false;
                                                   // With negateSource the sign tells the caller which
                                                   // data is playing: position 120 in the source comes
                                                   // back as -120, and without the flag as 120.
                                                   value = negateSource && record.Source ? -record.Position
                                                                                         : record.Position;
                                                   return true;
                                               });
}

bool AnySamplesPlaying(const ReadbackRingBuffer& samples)
{
    bool any = false;
    samples.ForEachLastFrameData<SampleReadbackData>([&](const SampleReadbackData& record) {
        // A marker carries the id -1 and so does not count as a playing sample.
        any = record.SampleId >= 0;
        return !any;
    });
    return any;
}

} // namespace ostra::ReadbackQueries
