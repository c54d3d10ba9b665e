/*
 * Feeds short byte lists to MidiByteReader and checks the decoded values, the length limit and the
 * state after a failed read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "midi/MidiByteReader.h"
#include "midi/MidiTruncatedFileError.h"

namespace ostra {
namespace {

TEST(MidiByteReader, VariableLengthQuantitiesOfOneToFourBytes)
{
    // A byte gives seven bits and its top bit announces another: 0x86 0x00 is 6 * 128 + 0 = 768. A
    // fifth byte gives an empty result, not an exception.
    const struct {
        std::vector<uint8_t> bytes;
        std::optional<uint32_t> value;
    } cases[] = {
        {{0x00}, 0u},
        {{0x7F}, 0x7Fu},
        {{0x81, 0x00}, 0x80u},
        {{0x86, 0x00}, 768u},
        {{0xFF, 0x7F}, 0x3FFFu},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFFu},
        {{0x80, 0x80, 0x80, 0x80, 0x00}, std::nullopt},
    };
    for (const auto& c : cases) {
        MidiByteReader reader(c.bytes);
        EXPECT_EQ(reader.ReadVarLen(), c.value) << int(c.bytes[0]);
    }
}

TEST(MidiByteReader, BigEndianIntegersAndSevenBitText)
{
    const std::vector<uint8_t> bytes{0xFF, 0xFE, 0x07, 0xA1, 0x20, 0x80, 0x00, 0x00, 0x01, 'O', 0xE9, 'k'};
    MidiByteReader reader(bytes);
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadInt24(), 500000);
    EXPECT_EQ(reader.ReadUInt32(), 0x80000001u);
    // 0xE9 is not seven-bit ASCII and becomes one question mark.
    EXPECT_EQ(reader.ReadAscii(3), "O?k");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(MidiByteReader, EveryReadPastTheEndThrowsAndLeavesThePositionAlone)
{
    const std::vector<uint8_t> bytes{1, 2, 3};
    MidiByteReader reader(bytes);
    reader.ReadByte();
    EXPECT_THROW(reader.ReadUInt32(), MidiTruncatedFileError);
    EXPECT_THROW(reader.ReadInt24(), MidiTruncatedFileError);
    EXPECT_THROW(reader.ReadAscii(3), MidiTruncatedFileError);
    // As a signed number this is -8, which must not move the reader back.
    EXPECT_THROW(reader.Skip(0xFFFFFFF8u), MidiTruncatedFileError);
    EXPECT_EQ(reader.Position(), 1u);
    // Succeeds because the failed reads consumed nothing; the reader is then at the end.
    EXPECT_EQ(reader.ReadInt16(), 0x0203);
    EXPECT_THROW(reader.PeekByte(), MidiTruncatedFileError);
    EXPECT_THROW(reader.ReadVarLen(), MidiTruncatedFileError);
}

} // namespace
} // namespace ostra
