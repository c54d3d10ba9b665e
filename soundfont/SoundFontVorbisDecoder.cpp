/*
 * Lets vorbisfile read an in-memory Ogg stream through callbacks and gathers the first channel of
 * each decoded block. The callbacks share one MemoryStream, whose position stays between 0 and the
 * byte count. Decoding ends at the end of the stream, at the limit or on an error, and an error
 * discards what was gathered.
 */
#include "soundfont/SoundFontVorbisDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace ostra {

namespace {

struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

size_t ReadStream(void* destination, size_t size, size_t count, void* source)
{
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0)
        return 0;
    // Whole items only, as with fread: with 10 bytes left and size 4, two items are copied and 2
    // bytes stay unread.
    const size_t available = (stream->bytes.size() - stream->position) / size;
    const size_t n = std::min(count, available);
    std::memcpy(destination, stream->bytes.data() + stream->position, n * size);
    stream->position += n * size;
    return n;
}

int SeekStream(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = ogg_int64_t(stream->position);
    else if (whence == SEEK_END)
        base = ogg_int64_t(stream->bytes.size());
    const ogg_int64_t target = base + offset;
    // The end itself is a valid target, because vorbisfile seeks there to find the length. A
    // refused seek leaves the position unchanged.
    if (target < 0 || target > ogg_int64_t(stream->bytes.size()))
        return -1;
    stream->position = size_t(target);
    return 0;
}

long TellStream(void* source) { return long(static_cast<MemoryStream*>(source)->position); }

} // namespace

std::vector<float> SoundFontVorbisDecoder::Decode(std::span<const uint8_t> ogg, int64_t maxValues, bool& cut)
{
    cut = false;
    std::vector<float> values;
    MemoryStream stream{ogg};
    ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return values;
    bool failed = false;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        // A hole is a gap in the data that vorbisfile can read past, so it is not a failure.
        if (frames == OV_HOLE)
            continue;
        if (frames < 0) {
            failed = true;
            break;
        }
        if (frames == 0)
            break;
        // With maxValues 5000, 4096 values held and 1024 frames read, 904 are taken and `cut` is
        // set. A stream of exactly 5000 values ends on a read of 0 frames instead, which leaves
        // `cut` false.
        const int64_t room = maxValues - int64_t(values.size());
        const int64_t take = std::min<int64_t>(frames, room);
        values.insert(values.end(), pcm[0], pcm[0] + take);
        if (take < frames) {
            cut = true;
            break;
        }
    }
    ov_clear(&file);
    if (failed)
        values.clear();
    return values;
}

} // namespace ostra
