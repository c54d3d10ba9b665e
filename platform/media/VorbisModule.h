#pragma once
// The Ogg Vorbis coder behind VorbisFile, over libvorbis, libvorbisenc,
// libvorbisfile and libogg. Three entry points: encode interleaved floats,
// decode Ogg bytes, release a decoded buffer.
#include <cstdint>
#include <functional>
#include <vector>

namespace ostra {

// Told how many input floats the encoder has consumed; false asks it to stop.
using ProgressDelegate = std::function<bool(int readSample)>;

// Encodes wav_num_samples interleaved floats at about ogg_bitrate kbit/s and
// appends the stream to ogg_data, which grows as needed. Returns the number of
// bytes written; less than 1 means failure (a stop through the callback too).
int VorbisOggEncode(int wav_rate, int wav_channels, int wav_num_samples, const float* wav_data, int ogg_bitrate,
                    std::vector<uint8_t>& ogg_data, const ProgressDelegate& progresCallback);

// Decodes a whole Ogg Vorbis stream to interleaved floats. Returns the buffer
// (release it with VorbisOggFree) and its float count in wav_data_size, or
// nothing on failure.
float* VorbisOggDecode(int ogg_data_size, const uint8_t* ogg_data, int& wav_data_size);

void VorbisOggFree(float* wav_data);

} // namespace ostra
