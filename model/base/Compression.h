#pragma once
// The compression block of project files, undo snapshots and clipboard data:
// an int32 uncompressed length, then a raw Deflate stream (no header, no
// checksum).
#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

enum class CompressionLevel { Optimal, Fastest, NoCompression, SmallestSize };

class Compression {
public:
    // Deflate cannot expand data by more than about 1032 to 1, so a stored
    // length above that ratio (or above the absolute cap) is a damaged or
    // hostile block and is refused before anything is allocated.
    static constexpr int64_t MaxExpansionRatio = 1032;
    static constexpr int64_t MaxUncompressedLength = int64_t(1) << 30;

    static std::vector<uint8_t> CompressBytes(std::span<const uint8_t> bytes, CompressionLevel level);
    // Raises CorruptedDataError unless the stream inflates to exactly the
    // stored length and ends there.
    static std::vector<uint8_t> DecompressBytes(std::span<const uint8_t> bytes, size_t offset = 0);

    static int ZlibLevel(CompressionLevel level);
};

} // namespace ostra
