// The RIFF text readers shared with the sound-font reader.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/media/BinaryReaderExtensions.h"

namespace ostra {
namespace {

// Feeds in-memory streams to the two text readers and checks both the returned text and how far
// the stream moves. A byte above ASCII, such as C3 or 80, becomes one question mark, so four bytes
// still give four characters.
TEST(WavBinaryReader, FourCcMapsHighBytesToQuestionMarksAndStopsAtTheEnd)
{
    std::istringstream stream(std::string("RI\xC3\x80") + "ab");
    EXPECT_EQ(BinaryReaderExtensions::ReadFourCc(stream), "RI??");
    EXPECT_EQ(BinaryReaderExtensions::ReadFourCc(stream), "ab");
}

TEST(WavBinaryReader, FixedStringEndsAtTheFirstZeroAndConsumesAllBytes)
{
    // Three letters and 17 zeros fill the 20-byte field exactly, so "next" starts at offset 20.
    std::string bytes = "abc" + std::string(17, '\0') + "next";
    std::istringstream stream(bytes);
    EXPECT_EQ(BinaryReaderExtensions::ReadFixedOrNullTerminatedString(stream, 20), "abc");
    EXPECT_EQ(stream.tellg(), 20);
    EXPECT_EQ(BinaryReaderExtensions::ReadFixedOrNullTerminatedString(stream, 4), "next");
    EXPECT_EQ(BinaryReaderExtensions::ReadFixedOrNullTerminatedString(stream, 1), std::nullopt);

    // Six bytes cannot fill a field of ten: the result is nullopt, not the partial text.
    std::istringstream short_(std::string("abcdef"));
    EXPECT_EQ(BinaryReaderExtensions::ReadFixedOrNullTerminatedString(short_, 10), std::nullopt);
}

} // namespace
} // namespace ostra
