/*
 * Drives libvorbis and libogg to encode floats into an Ogg stream, and libvorbisfile to decode one
 * held in memory. VorbisOggEncode calls Start once, Write for each block of frames and Finish at
 * the end; finished pages are appended to the caller's vector along the way. VorbisOggDecode lets
 * the library pull its bytes through the memory callbacks, gathers interleaved floats and returns
 * them in a buffer that VorbisOggFree releases.
 */
#include "platform/media/VorbisModule.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace ostra {

namespace {

// Also sets how often progress is reported and a stop can take effect: at 44100 Hz, 1024 frames
// are about 23 ms of audio.
constexpr int FramesPerBlock = 1024;

// Owns every libvorbis/libogg state of one encode, so each exit path cleans up.
class VorbisEncoder {
public:
    VorbisEncoder() { vorbis_info_init(&info); }
    // Clears in reverse order of setup, since the block depends on the dsp state and that on info.
    // The flags skip states that Start did not get to initialise.
    ~VorbisEncoder()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (blockReady)
            vorbis_block_clear(&block);
        if (dspReady)
            vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would make two destructors clear the same library state.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Start(int rate, int channels, int bitRateKbps, std::vector<uint8_t>& out)
    {
        vorbis_comment_init(&comment);
        // The library wants bits per second, so 128 becomes 128000. The -1 arguments around it
        // leave the maximum and minimum rate unset.
        long bitRate = static_cast<long>(bitRateKbps) * 1000;
        // Average bit rate without the (slow) strict rate management.
        if (vorbis_encode_setup_managed(&info, channels, rate, -1, bitRate, -1) != 0 ||
            vorbis_encode_ctl(&info, OV_ECTL_RATEMANAGE2_SET, nullptr) != 0 || vorbis_encode_setup_init(&info) != 0)
            return false;
        if (vorbis_analysis_init(&dsp, &info) != 0)
            return false;
        dspReady = true;
        if (vorbis_block_init(&dsp, &block) != 0)
            return false;
        blockReady = true;
        // The serial number is a constant, so the streams of separate encodes share it.
        if (ogg_stream_init(&stream, 0x4F535452) != 0)
            return false;
        streamReady = true;

        // A Vorbis decoder needs these three packets before any audio, in this order:
        // identification, comment, setup.
        ogg_packet header, headerComment, headerCode;
        if (vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode) != 0)
            return false;
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        ogg_page page;
        // Flush emits pages even when they are not full, so the audio packets begin on a fresh
        // page, as Ogg Vorbis requires.
        while (ogg_stream_flush(&stream, &page) != 0)
            AppendPage(page, out);
        return true;
    }

    void Write(const float* interleaved, int frames, int channels, std::vector<uint8_t>& out)
    {
        // The library owns this buffer and keeps one array per channel. In stereo, interleaved[7]
        // goes to buffer[1][3].
        float** buffer = vorbis_analysis_buffer(&dsp, frames);
        for (int i = 0; i < frames; i++)
            for (int c = 0; c < channels; c++)
                buffer[c][i] = interleaved[i * channels + c];
        vorbis_analysis_wrote(&dsp, frames);
        Drain(out);
    }

    void Finish(std::vector<uint8_t>& out)
    {
        // Zero frames mark the end of the stream. The last packet then carries the end flag, which
        // lets Drain's page loop emit the final, partly filled page.
        vorbis_analysis_wrote(&dsp, 0);
        Drain(out);
    }

private:
    static void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    // Moves whatever is ready from analysis to output. Bit rate management may hold packets back,
    // and pageout normally waits for a full page, so a call can append nothing while data stays
    // queued for the next one.
    void Drain(std::vector<uint8_t>& out)
    {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(page, out);
            }
        }
    }

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dspReady = false;
    bool blockReady = false;
    bool streamReady = false;
};

// A read position over bytes it does not own. ReadMemory and SeekMemory keep position at or below
// size, so size - position cannot wrap.
struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

size_t ReadMemory(void* target, size_t size, size_t count, void* source)
{
    auto* s = static_cast<MemorySource*>(source);
    size_t wanted = size * count;
    // Near the end the read is shortened: 5 bytes wanted at position 8 of 10 gives 2.
    size_t n = std::min(wanted, s->size - s->position);
    std::memcpy(target, s->data + s->position, n);
    s->position += n;
    return size == 0 ? 0 : n / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<MemorySource*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position)
                                                                   : static_cast<ogg_int64_t>(s->size);
    ogg_int64_t target = base + offset;
    // A target equal to size is allowed, since the library seeks to the end to learn the length. A
    // refused seek leaves the position as it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->size))
        return -1;
    s->position = static_cast<size_t>(target);
    return 0;
}

// The cast fits because the size came from an int.
long TellMemory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

} // namespace

int VorbisOggEncode(int wav_rate, int wav_channels, int wav_num_samples, const float* wav_data, int ogg_bitrate,
                    std::vector<uint8_t>& ogg_data, const ProgressDelegate& progresCallback)
{
    if (wav_rate <= 0 || wav_channels <= 0 || wav_num_samples < 1 || !wav_data || ogg_bitrate <= 0)
        return 0;
    // The vector may already hold data, so only bytes from here on are counted or removed again.
    size_t start = ogg_data.size();
    VorbisEncoder encoder;
    if (!encoder.Start(wav_rate, wav_channels, ogg_bitrate, ogg_data))
        return 0;
    // The division drops an incomplete last frame: 2049 stereo floats give 1024 frames.
    int frames = wav_num_samples / wav_channels;
    for (int done = 0; done < frames;) {
        int count = std::min(FramesPerBlock, frames - done);
        encoder.Write(wav_data + static_cast<size_t>(done) * wav_channels, count, wav_channels, ogg_data);
        done += count;
        // Progress counts floats, not frames, so a full stereo block advances it by 2048.
        if (progresCallback && !progresCallback(done * wav_channels)) {
            ogg_data.resize(start);
            return 0;
        }
    }
    encoder.Finish(ogg_data);
    size_t written = ogg_data.size() - start;
    if (written > static_cast<size_t>(INT_MAX)) {
        ogg_data.resize(start);
        return 0;
    }
    return static_cast<int>(written);
}

float* VorbisOggDecode(int ogg_data_size, const uint8_t* ogg_data, int& wav_data_size)
{
    wav_data_size = 0;
    if (ogg_data_size < 1 || !ogg_data)
        return nullptr;
    MemorySource source{ogg_data, static_cast<size_t>(ogg_data_size)};
    // There is no close callback because the bytes belong to the caller; ov_clear releases only
    // the library's own state.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
        return nullptr;

    std::vector<float> samples;
    bool failed = false;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long frames = ov_read_float(&file, &pcm, 4096, &section);
        // A hole is a gap in the data, not the end; decoding resumes after it.
        if (frames == OV_HOLE)
            continue;
        if (frames < 0) {
            failed = true;
            break;
        }
        if (frames == 0)
            break;
        // Looked up after each read because a chained stream can change its channel count between
        // sections.
        int channels = ov_info(&file, section)->channels;
        if (samples.size() + static_cast<size_t>(frames) * channels > static_cast<size_t>(INT_MAX)) {
            failed = true;
            break;
        }
        for (long i = 0; i < frames; i++)
            for (int c = 0; c < channels; c++)
                samples.push_back(pcm[c][i]);
    }
    // Comes before the failure test so that both outcomes release the decoder.
    ov_clear(&file);
    if (failed || samples.empty())
        return nullptr;

    // Allocated with malloc to match the free in VorbisOggFree.
    auto* buffer = static_cast<float*>(std::malloc(samples.size() * sizeof(float)));
    if (!buffer)
        return nullptr;
    std::memcpy(buffer, samples.data(), samples.size() * sizeof(float));
    wav_data_size = static_cast<int>(samples.size());
    return buffer;
}

void VorbisOggFree(float* wav_data) { std::free(wav_data); }

} // namespace ostra
