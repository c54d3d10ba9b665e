/*
 * Checks a block format made of a 4-byte signed length followed by a raw deflate stream, by
 * compressing buffers, reading or rewriting the prefix and decompressing again. A seeded byte
 * pattern supplies the data, so runs repeat. Good blocks must come back unchanged, at offset 0 or
 * a later one, and zlib must accept the body by itself. Damage to the prefix or the stream must
 * surface as CorruptedDataError rather than as wrong or partial output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <zlib.h>

#include "model/base/Compression.h"
#include "model/base/CorruptedDataError.h"

namespace ostra {
namespace {

// Chunks of 64 bytes alternate: bytes 0 to 63 hold i / 256 = 0, bytes 64 to 127 come from the
// generator, and so on.
std::vector<uint8_t> SomeBytes(size_t size)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(size);
    // Half noise, half runs, so every level has something to do.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (i / 64) % 2 ? uint8_t(random()) : uint8_t(i / 256);
    return bytes;
}

// The block must hold at least 4 bytes; memcpy takes them in host byte order.
int32_t StoredLength(const std::vector<uint8_t>& block)
{
    int32_t length;
    std::memcpy(&length, block.data(), 4);
    return length;
}

void SetStoredLength(std::vector<uint8_t>& block, int32_t length)
{
    std::memcpy(block.data(), &length, 4);
}

TEST(CompressionTest, EmptyInputIsAZeroLengthAndAnEmptyStream)
{
    const auto block = Compression::CompressBytes({}, CompressionLevel::Optimal);
    // Stops the test before the prefix read and begin() + 4 run past a block that is too short.
    ASSERT_GE(block.size(), 5u);
    EXPECT_EQ(StoredLength(block), 0);
    // A final fixed-Huffman block holding only the end code.
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 4, block.end()), (std::vector<uint8_t>{0x03, 0x00}));
    EXPECT_TRUE(Compression::DecompressBytes(block, 0).empty());
}

TEST(CompressionTest, EveryLevelRoundTripsAsRawDeflate)
{
    const auto input = SomeBytes(100000);
    for (auto level : {CompressionLevel::Optimal, CompressionLevel::Fastest, CompressionLevel::NoCompression,
                       CompressionLevel::SmallestSize}) {
        const auto block = Compression::CompressBytes(input, level);
        EXPECT_EQ(StoredLength(block), int32_t(input.size()));
        EXPECT_EQ(Compression::DecompressBytes(block, 0), input);

        // zlib itself inflates the body as a headerless stream.
        std::vector<uint8_t> out(input.size());
        z_stream stream{};
        // Negative window bits tell zlib to expect neither header nor checksum.
        inflateInit2(&stream, -15);
        stream.next_in = const_cast<Bytef*>(block.data() + 4);
        stream.avail_in = uInt(block.size() - 4);
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        // Z_STREAM_END means the final block was reached and fitted in exactly input.size() bytes.
        EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
        inflateEnd(&stream);
        EXPECT_EQ(out, input);
    }
    EXPECT_EQ(Compression::ZlibLevel(CompressionLevel::Optimal), 6);
    EXPECT_EQ(Compression::ZlibLevel(CompressionLevel::Fastest), 1);
    EXPECT_EQ(Compression::ZlibLevel(CompressionLevel::NoCompression), 0);
    EXPECT_EQ(Compression::ZlibLevel(CompressionLevel::SmallestSize), 9);
}

TEST(CompressionTest, DecompressesAtAnOffset)
{
    const auto input = SomeBytes(1000);
    auto block = Compression::CompressBytes(input, CompressionLevel::Fastest);
    // The prefix now starts at index 3, so the length and the stream must both be found relative
    // to the offset.
    block.insert(block.begin(), {1, 2, 3});
    EXPECT_EQ(Compression::DecompressBytes(block, 3), input);
}

TEST(CompressionTest, StoredLengthMustMatchTheStreamExactly)
{
    const auto input = SomeBytes(5000);
    const auto good = Compression::CompressBytes(input, CompressionLevel::Optimal);
    struct Case {
        const char* what;
        int32_t length;
    };
    const Case cases[] = {
        {"longer than the stream", int32_t(input.size()) + 1},
        {"shorter than the stream", int32_t(input.size()) - 1},
        {"zero with data following", 0},
        {"negative", -5},
        {"gigabytes claimed by a small block", 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        auto block = good;
        SetStoredLength(block, c.length);
        EXPECT_THROW(Compression::DecompressBytes(block, 0), CorruptedDataError) << c.what;
    }
}

TEST(CompressionTest, TruncatedOrDamagedStreamsFail)
{
    const auto good = Compression::CompressBytes(SomeBytes(5000), CompressionLevel::Optimal);
    // Sizes 0 and 3 cut the prefix, 4 leaves no stream, 5 leaves one byte of it, and the last two
    // end inside it.
    for (size_t size : {size_t(0), size_t(3), size_t(4), size_t(5), good.size() / 2, good.size() - 1})
        EXPECT_THROW(Compression::DecompressBytes(std::span(good.data(), size), 0), CorruptedDataError) << size;
    auto damaged = good;
    damaged[4] = 0xFF; // an invalid block type
    EXPECT_THROW(Compression::DecompressBytes(damaged, 0), CorruptedDataError);
    EXPECT_THROW(Compression::DecompressBytes(good, good.size()), CorruptedDataError);
}

} // namespace
} // namespace ostra
