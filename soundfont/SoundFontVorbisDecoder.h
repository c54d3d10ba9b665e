#pragma once
// Decodes one compressed sample of an SF3 bank: an Ogg Vorbis stream in
// memory becomes mono float values, the first channel of a multichannel
// stream, never more than `maxValues` of them however the stream expands.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

struct SoundFontVorbisDecoder {
    // Empty when the stream does not decode. `cut` tells whether decoding
    // stopped at maxValues with more to come.
    static std::vector<float> Decode(std::span<const uint8_t> ogg, int64_t maxValues, bool& cut);
};

} // namespace ostra
