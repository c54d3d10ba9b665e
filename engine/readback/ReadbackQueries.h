#pragma once
// What the editors ask of the readback rings: each answer comes from the
// newest frame only. The copying queries order their values by note start,
// the most recently started note first.
#include <cstdint>
#include <span>

namespace ostra {

class ReadbackRingBuffer;

struct EnvelopeTimeValue {
    float Time = 0.0f;
    float Value = 0.0f;
};

namespace ReadbackQueries {

// Rms of the newest record with the channel id; 0 when none.
float GetChannelMeter(const ReadbackRingBuffer& meters, int32_t channelId);
// Callers answer false themselves while their player is not playing.
bool AnyNonZeroChannelMeter(const ReadbackRingBuffer& meters);
int32_t GetPlayingEnvelopeValues(const ReadbackRingBuffer& envelopes, int32_t controllerId, int32_t envelopeId,
                                 std::span<EnvelopeTimeValue> values);
int32_t GetPlayingWavetablePositions(const ReadbackRingBuffer& wavetables, int32_t wavetableId,
                                     std::span<int32_t> positions);
// With `negateSource`, positions of records that play the sample's source
// data are negated (the sample preview player's form).
int32_t GetPlayingSamplePositions(const ReadbackRingBuffer& samples, int32_t sampleId, std::span<int32_t> positions,
                                  bool negateSource = false);
bool AnySamplesPlaying(const ReadbackRingBuffer& samples);

} // namespace ReadbackQueries

} // namespace ostra
