/*
 * Turns byte ranges into length-prefixed raw Deflate blocks and back, using zlib. CompressBytes
 * writes the length first and the stream right behind it; DecompressBytes checks that length
 * against the remaining input before it allocates, then inflates and compares. Both directions
 * share RawDeflateWindowBits and must agree on the raw format. The zlib state is released before
 * the result is judged, so throwing on a failed deflate or inflate does not leak it.
 */
#include "model/base/Compression.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <zlib.h>

#include "model/base/CorruptedDataError.h"

namespace ostra {

namespace {

// The negative sign tells zlib to leave out its header and checksum; 15 selects a 32 KB window.
constexpr int RawDeflateWindowBits = -15;
constexpr int DefaultMemoryLevel = 8;

void AppendInt32(std::vector<uint8_t>& out, int32_t value)
{
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &value, 4);
}

} // namespace

// Optimal, like a value outside the enumeration, leaves the switch and gets 6, the level zlib
// itself uses by default.
int Compression::ZlibLevel(CompressionLevel level)
{
    switch (level) {
    case CompressionLevel::Fastest:
        return 1;
    case CompressionLevel::NoCompression:
        return 0;
    case CompressionLevel::SmallestSize:
        return 9;
    case CompressionLevel::Optimal:
        break;
    }
    return 6;
}

std::vector<uint8_t> Compression::CompressBytes(std::span<const uint8_t> bytes, CompressionLevel level)
{
    if (bytes.size() > size_t(INT32_MAX))
        throw std::length_error("data too large for a compression block");
    std::vector<uint8_t> out;
    AppendInt32(out, int32_t(bytes.size()));

    z_stream stream{};
    if (deflateInit2(&stream, ZlibLevel(level), Z_DEFLATED, RawDeflateWindowBits, DefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflate initialisation failed");
    const size_t header = out.size();
    // deflateBound gives the worst-case size, so a single Z_FINISH call can complete without
    // growing the buffer. The surplus is cut off below, where the 4 length bytes are added back
    // because total_out counts only the stream.
    out.resize(header + deflateBound(&stream, uLong(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data() + header;
    stream.avail_out = uInt(out.size() - header);
    const int result = deflate(&stream, Z_FINISH);
    const size_t written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(header + written);
    return out;
}

std::vector<uint8_t> Compression::DecompressBytes(std::span<const uint8_t> bytes, size_t offset)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        throw CorruptedDataError("compression block too short");
    int32_t length;
    std::memcpy(&length, bytes.data() + offset, 4);
    const auto body = bytes.subspan(offset + 4);
    // A 10-byte body allows at most 10 * 1032 + 64 = 10384 bytes.
    const int64_t plausible = std::min<int64_t>(MaxUncompressedLength, int64_t(body.size()) * MaxExpansionRatio + 64);
    if (length < 0 || length > plausible)
        throw CorruptedDataError("implausible uncompressed length");

    std::vector<uint8_t> out(static_cast<size_t>(length));
    z_stream stream{};
    if (inflateInit2(&stream, RawDeflateWindowBits) != Z_OK)
        throw std::runtime_error("inflate initialisation failed");
    stream.next_in = const_cast<Bytef*>(body.data());
    stream.avail_in = uInt(body.size());
    // zlib refuses a null output pointer even with no room behind it.
    uint8_t extra;
    stream.next_out = out.empty() ? &extra : out.data();
    stream.avail_out = uInt(out.size());
    int result = inflate(&stream, Z_FINISH);
    // A full output buffer stops inflate before it sees the end marker;
    // one more byte of room tells "ends here" from "has more".
    if (result == Z_BUF_ERROR && stream.avail_out == 0) {
        stream.next_out = &extra;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
    }
    const uint64_t produced = stream.total_out;
    inflateEnd(&stream);
    // With a stored length of 100, a longer stream puts a 101st byte into extra, so produced is
    // 101 and the block is refused; a shorter stream ends with produced below 100.
    if (result != Z_STREAM_END || produced != uint64_t(length))
        throw CorruptedDataError("damaged compressed data");
    return out;
}

} // namespace ostra
