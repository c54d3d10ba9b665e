// How one sample header and its data become a decoded SoundFontSample.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "soundfont/SoundFontByteReader.h"
#include "soundfont/SoundFontFile.h"
#include "soundfont/SoundFontFormatError.h"
#include "soundfont/SoundFontSample.h"
#include "soundfont/SoundFontVorbisDecoder.h"

namespace ostra {

namespace {

constexpr uint16_t CompressedFlag = 16;
constexpr int32_t StitchRecordSize = 48;
constexpr int32_t SilenceLength = 128;

// Saturates instead of wrapping, since subtracting the start from a very low loop point can leave
// the 32-bit range.
int32_t ToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// How much of the decoded value at p survives next to a loop seam s: none
// within 4 samples of it, rising linearly to all over the next 4.
float DecodedWeight(int64_t p, int64_t seam)
{
    // The seam lies between two values, hence the 0.5. For seam 100, value 97 is 2.5 away and gets
    // 0, value 93 is 6.5 away and gets 0.625, and value 91 is 8.5 away and gets 1.
    const double distance = std::fabs(double(p) - (double(seam) - 0.5));
    return float(std::clamp((distance - 4.0) / 4.0, 0.0, 1.0));
}

} // namespace

// Reads the header fields in their stored order, then decodes by type. bytesLeft is what the
// preset may still spend on decoded floats; needing more throws. The loop points passed on count
// from the first decoded value in both branches.
std::unique_ptr<SoundFontSample> SoundFontFile::ReadSample(int32_t i, int64_t bytesLeft)
{
    SoundFontByteReader& r = *reader;
    r.Seek(samplesHeader.offset + int64_t(SampleHeaderSizeBytes) * i);
    std::string name = r.Name(20);
    // Kept in 64 bits so that 2 * end and the loop subtractions below can't overflow.
    const int64_t start = r.S32();
    const int64_t end = r.S32();
    int64_t loopStart = r.S32();
    int64_t loopEnd = r.S32();
    const int32_t sampleRate = r.S32();
    const int32_t rootKey = r.U8();
    const int8_t pitchCorrection = r.S8();
    r.U16(); // sample link: stereo pairs play as their own mono zones
    const uint16_t type = r.U16();

    const int64_t valuesAllowed = bytesLeft / int64_t(sizeof(float));
    std::vector<float> data;
    if ((type & CompressedFlag) != 0) {
        // SF3: start and end are byte offsets of an Ogg stream; the loop
        // counts decoded values from the sample's own start.
        if (start < 0 || end < start || end > samplesDataSize)
            throw SoundFontFormatError("compressed sample outside the sample data");
        // Asks for one value more than the budget allows, so that an overrun shows up as a longer
        // result and throws instead of being cut unnoticed.
        data = DecodeCompressed(start, end, std::min<int64_t>(MaxSampleValues, valuesAllowed + 1));
        if (int64_t(data.size()) > valuesAllowed)
            throw SoundFontFormatError("preset's samples exceed the memory limit");
        // Stitch clamps positions to the last value, so it needs at least one.
        if (!data.empty() && stitchReader)
            Stitch(data, i, ToInt32(loopStart), ToInt32(loopEnd));
        if (data.empty()) {
            // Data that yields no values becomes 128 zeros looping from 0 to 127, so the sample is
            // never empty here.
            data.assign(SilenceLength, 0.0f);
            loopStart = 0;
            loopEnd = SilenceLength - 1;
        }
    } else {
        // Positions count 16-bit values, hence 2 * end against a size in bytes. The 24-bit data
        // adds one byte per value, so there end is compared as it is.
        if (start < 0 || end < start || 2 * end > samplesDataSize)
            throw SoundFontFormatError("sample outside the sample data");
        if (samples24DataOffset >= 0 && end > samples24DataSize)
            throw SoundFontFormatError("sample outside the 24-bit sample data");
        // A sample over the length limit is shortened, while one over the memory budget throws.
        const int64_t count = std::min<int64_t>(end - start, MaxSampleValues);
        if (count > valuesAllowed)
            throw SoundFontFormatError("preset's samples exceed the memory limit");
        data = DecodePcm(start, count);
        // PCM loop points are stored relative to the whole sample data: start 1000 and loop start
        // 1200 give 200.
        loopStart -= start;
        loopEnd -= start;
    }
    return std::make_unique<SoundFontSample>(std::move(name), ToInt32(loopStart), ToInt32(loopEnd), sampleRate,
                                             rootKey, pitchCorrection, std::move(data));
}

std::vector<float> SoundFontFile::DecodePcm(int64_t start, int64_t count)
{
    SoundFontByteReader& r = *reader;
    r.Seek(samplesDataOffset + 2 * start);
    const auto words = r.Bytes(2 * count);
    std::vector<float> data(static_cast<size_t>(count));
    if (samples24DataOffset < 0) {
        for (int64_t k = 0; k < count; ++k) {
            const int16_t s = int16_t(words[size_t(2 * k)] | (words[size_t(2 * k + 1)] << 8));
            // The added half makes the scale symmetric: -32768 becomes exactly -1 and 32767
            // exactly 1.
            data[size_t(k)] = (float(s) + 0.5f) / 32767.5f;
        }
        return data;
    }
    r.Seek(samples24DataOffset + start);
    const auto low = r.Bytes(count);
    for (int64_t k = 0; k < count; ++k) {
        const int16_t s = int16_t(words[size_t(2 * k)] | (words[size_t(2 * k + 1)] << 8));
        // The extra byte fills the low 8 bits under the signed word: -1 with 0x80 gives -256 | 128
        // = -128.
        const int32_t value = int32_t(s) * 256 | int32_t(low[size_t(k)]);
        data[size_t(k)] = float((double(value) + 0.5) / 8388607.5);
    }
    return data;
}

std::vector<float> SoundFontFile::DecodeCompressed(int64_t start, int64_t end, int64_t maxValues)
{
    SoundFontByteReader& r = *reader;
    r.Seek(samplesDataOffset + start);
    const auto bytes = r.Bytes(end - start);
    static constexpr uint8_t OggPage[4] = {0x4F, 0x67, 0x67, 0x53};
    // Data without the page mark comes back empty, which ReadSample turns into silence, not an
    // error.
    if (bytes.size() < 4 || !std::equal(OggPage, OggPage + 4, bytes.begin()))
        return {};
    bool cut = false;
    return SoundFontVorbisDecoder::Decode(bytes, maxValues, cut);
}

void SoundFontFile::Stitch(std::vector<float>& data, int32_t i, int32_t loopStart, int32_t loopEnd)
{
    const std::span<const uint8_t> stitch = *stitchReader;
    const int64_t offset = int64_t(StitchRecordSize) * i;
    // A stitch table too short for this sample leaves the decoded values as they are.
    if (offset + StitchRecordSize > int64_t(stitch.size()))
        return;
    const int64_t last = int64_t(data.size()) - 1;
    for (int32_t k = 0; k < 24; ++k) {
        // The first 16 stored values surround the loop start, the other 8 lead up to the loop end:
        // with loop points 100 and 500 they cover 92 to 107 and 492 to 499.
        const int64_t position = k < 16 ? int64_t(loopStart) - 8 + k : int64_t(loopEnd) - 8 + (k - 16);
        // Loop points come from the header and may lie outside the data.
        const int64_t p = std::clamp<int64_t>(position, 0, last);
        const uint8_t* v = stitch.data() + offset + 2 * k;
        const float stored = float(int16_t(v[0] | (v[1] << 8))) / 32767.5f;
        // The nearer seam decides, so in a short loop neither seam brings back decoded values
        // beside the other.
        const float w = std::min(DecodedWeight(p, loopStart), DecodedWeight(p, loopEnd));
        data[size_t(p)] = w * data[size_t(p)] + stored * (1.0f - w);
    }
}

} // namespace ostra
