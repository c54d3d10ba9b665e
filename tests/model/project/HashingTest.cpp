/*
 * Pins down the exact values behind name hashes, blob hashes and palette colours, because saved
 * data depends on them. Hashes are compared with fixed numbers or with a separate reference
 * function. Blobs and the palette's rotation index are also written through ProjectSaveBuffer and
 * read back through ProjectLoadBuffer. The rotation index is static state shared by the whole
 * process, so the palette test sets it before drawing colours and again when it finishes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/base/Blob.h"
#include "model/base/HashName.h"
#include "model/base/Palette.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra {
namespace {

// For "a", the offset basis 0x811C9DC5 times the prime 0x01000193 gives 0x050C5D1F in 32 bits, and
// xor with 0x61 gives 0x050C5D7E.
TEST(HashNameTest, FollowsPublishedFnv1Values)
{
    // FNV-1 (multiply, then xor); FNV-1a would give 0xE40C292C for "a".
    struct Case {
        const char* name;
        uint32_t hash;
    };
    for (const Case& c : {Case{"a", 0x050C5D7Eu}, Case{"foobar", 0x31F0B262u}, Case{"abc", 0x439C2F4Bu}})
        EXPECT_EQ(static_cast<uint32_t>(HashName(c.name).hash), c.hash) << c.name;
}

TEST(HashNameTest, MissingAndEmptyNamesAreEmpty)
{
    EXPECT_TRUE(HashName(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(HashName("").IsEmpty());
    EXPECT_TRUE(HashName(std::string()).IsEmpty());
    EXPECT_EQ(HashName::Empty, HashName(""));
    EXPECT_FALSE(HashName("x").IsEmpty());
}

TEST(HashNameTest, TextIsEightLowercaseHexDigits)
{
    EXPECT_EQ(HashName::Empty.ToString(), "00000000");
    EXPECT_EQ(HashName("a").ToString(), "050c5d7e");
    EXPECT_EQ(HashName::GetFromHash(-1).ToString(), "ffffffff");
    // The hash alone does not give the text back: Name() is empty here although the hash was built
    // from "a".
    EXPECT_EQ(HashName("a").Name(), "");
}

TEST(HashNameTest, NonAsciiCharacterFoldsAsOneQuestionMark)
{
    // The two UTF-8 bytes C3 A9 are one character and fold to one question mark. The four-byte
    // sequence below also folds to one, so neither bytes nor UTF-16 units are counted.
    EXPECT_EQ(HashName("caf\xC3\xA9"), HashName("caf?"));
    EXPECT_EQ(HashName("\xF0\x9F\x8E\xB5x"), HashName("?x"));
}

TEST(HashNameTest, ComparesByHashAndConvertsToInteger)
{
    constexpr HashName saw("TYPE_SAW");
    // Compiles only if hashing and comparison both work in constant expressions.
    static_assert(saw == HashName("TYPE_SAW"));
    const int32_t asInteger = saw;
    EXPECT_EQ(asInteger, saw.hash);
    EXPECT_NE(HashName("TYPE_SAW"), HashName("TYPE_SINE"));
}

// A second implementation of 64-bit FNV-1 to compare Blob with. The product wraps modulo 2^64, as
// the algorithm requires, which is well defined for unsigned integers.
uint64_t ReferenceFnv64(const uint8_t* bytes, size_t size)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i)
        h = (h * 0x100000001B3ull) ^ bytes[i];
    return h;
}

TEST(BlobTest, ShortBlobViewsAndHashesItsBytes)
{
    const std::vector<int16_t> samples{1, -2, 0x7FFF};
    Blob blob(samples);
    // Size counts elements, not bytes: three int16_t values take the six bytes seen through the
    // uint8_t span.
    EXPECT_EQ(blob.Size(), 3);
    EXPECT_EQ(blob.DataType(), Blob::TypeShort);
    ASSERT_EQ(blob.GetSpan<uint8_t>().size(), 6u);
    EXPECT_EQ(blob.GetSpan<int16_t>()[1], -2);
    EXPECT_EQ(static_cast<uint64_t>(blob.Hash()), ReferenceFnv64(blob.GetSpan<uint8_t>().data(), 6));
    EXPECT_EQ(blob.Pointer(), blob.GetSpan<uint8_t>().data());
    EXPECT_EQ(blob.ToString(), "3 bytes (" + Blob::TypeShort.ToString() + ")");
}

// A fixed number guards against Blob and ReferenceFnv64 sharing the same mistake.
TEST(BlobTest, KnownFnv64Value)
{
    Blob blob(std::vector<uint8_t>{'a'});
    EXPECT_EQ(static_cast<uint64_t>(blob.Hash()), 0xAF63BD4C8601B7BEull);
}

TEST(BlobTest, EmptyBlobHasNoDataAndHashZero)
{
    Blob blob;
    EXPECT_TRUE(blob.IsEmpty());
    EXPECT_EQ(blob.Size(), 0);
    EXPECT_EQ(blob.Pointer(), nullptr);
    // An empty blob hashes to 0, not to the FNV offset basis that hashing zero bytes would
    // normally leave.
    EXPECT_EQ(blob.GetDataHash(), 0);
    EXPECT_TRUE(blob.GetSpan<float>().empty());
    EXPECT_EQ(blob.DataType(), Blob::TypeNull);
}

// Saves a blob and loads it from the saver's own buffer, which must stay alive while the loader
// reads the span. The check that nothing remains proves that the loader consumed exactly what the
// saver wrote.
std::shared_ptr<const Blob> RoundTrip(std::shared_ptr<const Blob> blob)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    save.Serialize(blob);
    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), 20, ProjectBufferFlags::None);
    std::shared_ptr<const Blob> loaded;
    load.Serialize(loaded);
    EXPECT_EQ(load.Remaining(), 0u);
    return loaded;
}

TEST(BlobTest, EveryKindRoundTripsWithItsStoredHash)
{
    const std::vector<std::shared_ptr<const Blob>> blobs{
        std::make_shared<Blob>(std::vector<uint8_t>{0, 128, 255}),
        std::make_shared<Blob>(std::vector<int16_t>{-32768, 0, 32767, 5}),
        std::make_shared<Blob>(std::vector<float>{0.5f, -1.0f}),
        std::make_shared<Blob>(std::vector<float>{}),
    };
    for (const auto& blob : blobs) {
        const auto loaded = RoundTrip(blob);
        EXPECT_EQ(loaded->DataType(), blob->DataType());
        EXPECT_EQ(loaded->Hash(), blob->Hash());
        ASSERT_EQ(loaded->Size(), blob->Size());
        const auto a = blob->GetSpan<uint8_t>();
        const auto b = loaded->GetSpan<uint8_t>();
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
        // Blobs with data must come back in storage of their own. Empty ones are left out because
        // their pointers may both be null.
        if (blob->Size() > 0) {
            EXPECT_NE(loaded->Pointer(), blob->Pointer());
        }
    }
}

TEST(BlobTest, BlobWithoutDataLoadsWithoutData)
{
    const auto loaded = RoundTrip(Blob::Empty());
    EXPECT_TRUE(loaded->IsEmpty());
    EXPECT_EQ(loaded->Pointer(), nullptr);
}

// Loading keeps the stored hash without comparing it with the data. After the flip Hash() returns
// the altered value, while GetDataHash() still matches the original because the data bytes are
// unchanged.
TEST(BlobTest, LoadedHashIsTakenAsStored)
{
    auto blob = std::make_shared<const Blob>(std::vector<uint8_t>{1, 2, 3});
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    save.Serialize(blob);
    auto bytes = save.GetBuffer();
    bytes[bytes.size() - 1] ^= 0x40; // the last byte of the stored hash
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    std::shared_ptr<const Blob> loaded;
    load.Serialize(loaded);
    EXPECT_NE(loaded->Hash(), blob->Hash());
    EXPECT_EQ(loaded->GetDataHash(), blob->Hash());
}

TEST(PaletteTest, RotationHandsOutTheExpectedColoursAndRestores)
{
    Palette::SetRotationIndex(13);
    const uint32_t expected[] = {0xFFFFECB3, 0xFFA5D6A7, 0xFFBBDEFB, 0xFFF48FB1};
    for (uint32_t argb : expected)
        EXPECT_EQ(static_cast<uint32_t>(Palette::GetRandomColor().ToArgb()), argb);

    // Every entry comes once before the rotation repeats.
    std::vector<uint32_t> seen;
    for (int i = 0; i < Palette::NumColors; ++i)
        seen.push_back(Palette::GetRandomColor().value);
    // Sorting puts equal colours side by side, so std::unique returns the end only when there are
    // no duplicates.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());

    Palette::SetRotationIndex(21);
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::UndoRedo);
    Palette::Serialize(save);
    EXPECT_EQ(save.GetBuffer(), (std::vector<uint8_t>{21, 0, 0, 0}));
    // Moves the index away from 21, so that finding 21 afterwards can only come from the load.
    Palette::SetRotationIndex(0);
    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), 20, ProjectBufferFlags::UndoRedo);
    Palette::Serialize(load);
    EXPECT_EQ(Palette::RotationIndex(), 21);
    Palette::SetRotationIndex(13);
}

TEST(PaletteTest, ClosestMatchKeepsTableColoursAndSnapsOthers)
{
    for (int shade = 0; shade < Palette::NumShades; ++shade)
        for (int hue = 0; hue < Palette::NumHues; ++hue)
            EXPECT_EQ(Palette::GetClosestMatchingColor(Palette::ColorAt(hue, shade)), Palette::ColorAt(hue, shade));
    // Pure red is not a palette entry, since entries map to themselves, so it snaps to a different
    // colour.
    EXPECT_EQ(static_cast<uint32_t>(Palette::GetClosestMatchingColor(Color(255, 0, 0)).ToArgb()), 0xFFEF9A9Au);
}

TEST(ColorTest, ArgbConversionReordersChannels)
{
    const Color c = Color::FromArgb(static_cast<int32_t>(0x80112233u));
    EXPECT_EQ(c.A(), 0x80);
    EXPECT_EQ(c.R(), 0x11);
    EXPECT_EQ(c.G(), 0x22);
    EXPECT_EQ(c.B(), 0x33);
    // The stored value has red in the lowest byte and blue above green, so ARGB 0x80112233 is held
    // as 0x80332211. ToArgb swaps red and blue back.
    EXPECT_EQ(c.value, 0x80332211u);
    EXPECT_EQ(static_cast<uint32_t>(c.ToArgb()), 0x80112233u);
}

} // namespace
} // namespace ostra
