#pragma once
// The fixed-size records that the players write into the readback rings
// for the editors: raw 32-bit words, little-endian, no padding between
// records. Every record starts with its frame number; a marker record (ids
// -1) says that a frame had nothing of its kind.
#include <cstdint>
#include <type_traits>

namespace ostra {

struct MeterReadbackData {
    int32_t FrameNumber = 0;
    int32_t ChannelId = -1;
    float Rms = -1.0f;

    static MeterReadbackData Marker(int32_t frame) { return {frame, -1, -1.0f}; }
};

struct EnvelopeReadbackData {
    int32_t FrameNumber = 0;
    int32_t NoteTickStart = 0;
    int32_t ControllerId = -1;
    int32_t EnvelopeId = -1;
    float Time = 0.0f;
    float Value = 0.0f;

    static EnvelopeReadbackData Marker(int32_t frame) { return {frame, 0, -1, -1, 0.0f, 0.0f}; }
};

struct SampleReadbackData {
    int32_t FrameNumber = 0;
    int32_t NoteTickStart = 0;
    int32_t SampleId = -1;
    int32_t Position = 0;
    bool Source = false;
    uint8_t Padding[3] = {0, 0, 0};

    static SampleReadbackData Marker(int32_t frame) { return {frame, 0, -1, 0, false, {0, 0, 0}}; }
};

struct WavetableReadbackData {
    int32_t FrameNumber = 0;
    int32_t NoteTickStart = 0;
    int32_t WavetableId = -1;
    int32_t Position = 0;

    static WavetableReadbackData Marker(int32_t frame) { return {frame, 0, -1, 0}; }
};

static_assert(sizeof(MeterReadbackData) == 12);
static_assert(sizeof(EnvelopeReadbackData) == 24);
static_assert(sizeof(SampleReadbackData) == 20);
static_assert(sizeof(WavetableReadbackData) == 16);

template <typename T>
concept ReadbackRecord = std::is_trivially_copyable_v<T> && sizeof(T) % 4 == 0 &&
                         requires(T record) { { record.FrameNumber } -> std::convertible_to<int32_t>; };

} // namespace ostra
