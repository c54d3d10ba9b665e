/*
 * Drives the project buffers with small sample types that list their fields once in Serialize; the
 * buffer passed in decides whether that list writes, reads or hashes. Many tests turn an object
 * into bytes with Save, compare them with a literal, then bring them back with Load, which also
 * expects the input to be used up. HashOf runs the same field list over a hash buffer shared
 * within the thread, so it resets that buffer first. Other tests call the buffers directly to look
 * at errors, id remapping, blobs in undo mode and the properties that depend on flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "model/base/Blob.h"
#include "model/project/IProjectSerializable.h"
#include "model/base/Palette.h"
#include "model/project/ProjectHashBuffer.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"

namespace ostra {
namespace {

// The values are neither zero nor consecutive, so a load that left zero behind, or gave a position
// in the list, would not produce B, which is 7.
enum class Mode { A = 1, B = 7 };

// One field of every serialized value kind.
struct AllKinds : IProjectSerializable {
    bool flag = false;
    uint8_t u8 = 0;
    int8_t s8 = 0;
    int16_t s16 = 0;
    uint16_t u16 = 0;
    int32_t s32 = 0;
    int32_t id = 0;
    int64_t s64 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    float f = 0;
    Color color;
    PointF point;
    Rational ratio;
    std::string text;
    std::vector<uint8_t> bytes;
    // An optional without a value means the array is missing, which is different from an array
    // with no elements. The plain byte vector above cannot express that difference.
    std::optional<std::vector<int16_t>> shorts;
    std::optional<std::vector<int32_t>> ints;
    std::optional<std::vector<uint64_t>> words;
    std::optional<std::vector<float>> floats;
    std::optional<std::vector<bool>> bools;
    std::optional<std::vector<HashName>> names;
    HashName kind;
    Guid guid;
    Mode mode = Mode::A;

    // The order of the calls is the layout: values are stored without names or tags, so swapping
    // two calls changes the meaning of bytes already written. A field added here also belongs in
    // operator== and in Filled, or its loss would go unnoticed.
    void Serialize(ProjectBuffer& b) override
    {
        b.Serialize(flag);
        b.Serialize(u8);
        b.Serialize(s8);
        b.Serialize(s16);
        b.Serialize(u16);
        b.Serialize(s32);
        // The second argument marks the value as an id: a load buffer may replace it through its
        // remap table, and a hash buffer leaves it out.
        b.Serialize(id, true);
        b.Serialize(s64);
        b.Serialize(u32);
        b.Serialize(u64);
        b.Serialize(f);
        b.Serialize(color);
        b.Serialize(point);
        b.Serialize(ratio);
        b.Serialize(text);
        b.Serialize(bytes);
        b.Serialize(shorts);
        b.Serialize(ints);
        b.Serialize(words);
        b.Serialize(floats);
        b.Serialize(bools);
        b.Serialize(names);
        b.Serialize(kind);
        b.Serialize(guid);
        b.Serialize(mode);
    }

    // Floats are compared with ==, so a NaN in f or floats would make an object differ from its
    // own copy. Filled uses infinity as its extreme for that reason to hold.
    bool operator==(const AllKinds& o) const
    {
        return flag == o.flag && u8 == o.u8 && s8 == o.s8 && s16 == o.s16 && u16 == o.u16 && s32 == o.s32 &&
               id == o.id && s64 == o.s64 && u32 == o.u32 && u64 == o.u64 && f == o.f && color == o.color &&
               point == o.point && ratio.Equals(o.ratio) && text == o.text && bytes == o.bytes && shorts == o.shorts && ints == o.ints &&
               words == o.words && floats == o.floats && bools == o.bools && names == o.names && kind == o.kind &&
               guid == o.guid && mode == o.mode;
    }
};

AllKinds Filled()
{
    AllKinds v;
    v.flag = true;
    // 200 here and 60000 below lie beyond the range of the signed type of the same size: 60000
    // read as int16_t would be -5536.
    v.u8 = 200;
    v.s8 = -100;
    v.s16 = -30000;
    v.u16 = 60000;
    v.s32 = std::numeric_limits<int32_t>::min();
    v.id = 1234;
    // The low 32 bits of -(2^40) are all zero, so a path that kept just those bits would load 0.
    v.s64 = -(int64_t(1) << 40);
    v.u32 = 0xDEADBEEF;
    v.u64 = 0xFEDCBA9876543210ull;
    v.f = -1.5e-7f;
    v.color = Color(1, 2, 3, 4);
    v.point = {1.25f, -2.5f};
    v.ratio = Rational(-3, 48);
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it; unsplit, \x9Fe would be one oversized escape. The text mixes one-, two- and four-byte
    // UTF-8 sequences.
    v.text = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\xB5";
    v.bytes = {0, 1, 255};
    v.shorts = std::vector<int16_t>{-1, 2};
    // Present but without elements, so the round trip has to keep it apart from the missing array
    // of a default object.
    v.ints = std::vector<int32_t>{};
    v.words = std::vector<uint64_t>{~0ull};
    v.floats = std::vector<float>{3.0f, std::numeric_limits<float>::infinity()};
    v.bools = std::vector<bool>{true, false, true};
    v.names = std::vector<HashName>{HashName("a"), HashName::Empty};
    v.kind = HashName("Kind");
    v.guid = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    v.mode = Mode::B;
    return v;
}

// Takes a non-const object because Serialize is shared with loading and may therefore change its
// fields. The bytes are returned by value, so they outlive the local buffer.
std::vector<uint8_t> Save(IProjectSerializable& object, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    ProjectSaveBuffer save(nullptr, flags);
    object.Serialize(save);
    return save.GetBuffer();
}

// Reads with format version 20, the version a save buffer reports, into a default-constructed T.
// The check on the remaining bytes catches a reader that consumes less than was written; it is not
// fatal, so the object is still returned for the caller's own comparisons.
template <typename T>
T Load(const std::vector<uint8_t>& bytes, ProjectBufferFlags flags = ProjectBufferFlags::None)
{
    T object;
    ProjectLoadBuffer load(nullptr, bytes, 20, flags);
    object.Serialize(load);
    EXPECT_EQ(load.Remaining(), 0u);
    return object;
}

// The buffer is the one the whole thread shares. Without the reset, the result would depend on
// what an earlier call had folded in, and equal objects could hash differently.
int32_t HashOf(IProjectSerializable& object)
{
    auto& hash = ProjectHashBuffer::GetThreadHashBuffer();
    hash.Reset(ProjectBufferFlags::None);
    object.Serialize(hash);
    return hash.Hash();
}

TEST(ProjectBufferTest, EveryValueKindRoundTrips)
{
    // The loop variable is a copy because elements of an initializer list are const and Save needs
    // an object it may modify. The default object covers zeros, empty text and missing arrays;
    // Filled covers extremes and present arrays.
    for (AllKinds original : {AllKinds(), Filled()}) {
        const auto loaded = Load<AllKinds>(Save(original));
        EXPECT_TRUE(loaded == original);
    }
}

TEST(ProjectBufferTest, FixedValuesAreLittleEndianWithoutPadding)
{
    struct Fixed : IProjectSerializable {
        int16_t a = 0x0102;
        int32_t b = 0x03040506;
        bool c = true;
        Color color = Color::FromArgb(static_cast<int32_t>(0xAABBCCDDu));
        Guid guid{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
        void Serialize(ProjectBuffer& buf) override
        {
            buf.Serialize(a);
            buf.Serialize(b);
            buf.Serialize(c);
            buf.Serialize(color);
            buf.Serialize(guid);
        }
    } fixed;
    // The sizes add up to 27 bytes: 2 for the short, 4 for the int, 1 for the bool, 4 for the
    // color and 16 for the guid. The color is written as its ARGB integer, so 0xAABBCCDD starts
    // with DD. In the guid the first three numbers are little-endian, while the last eight bytes
    // keep their order.
    EXPECT_EQ(Save(fixed), (std::vector<uint8_t>{0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x01, 0xDD, 0xCC, 0xBB, 0xAA,
                                                 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 1, 2, 3, 4, 5, 6, 7,
                                                 8}));
}

struct Text : IProjectSerializable {
    std::string value;
    void Serialize(ProjectBuffer& b) override { b.Serialize(value); }
};

// The count is the length in UTF-16 bytes, not in characters. "A" gives 2, and the four-byte UTF-8
// character becomes the surrogate pair D83C DFB5, so its count is 4. Empty text is written as
// count -1 with nothing after it.
TEST(ProjectBufferTest, StringsAreCountedUtf16)
{
    struct Case {
        std::string text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"A", {0x02, 0, 0, 0, 0x41, 0x00}},
        {"", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"\xC3\xA9", {0x02, 0, 0, 0, 0xE9, 0x00}},
        {"\xF0\x9F\x8E\xB5", {0x04, 0, 0, 0, 0x3C, 0xD8, 0xB5, 0xDF}},
    };
    for (const Case& c : cases) {
        Text t;
        t.value = c.text;
        EXPECT_EQ(Save(t), c.bytes) << c.text;
        EXPECT_EQ(Load<Text>(c.bytes).value, c.text);
    }
}

// The writer stores empty text as -1, but the reader also takes -2 and 0 as empty. Load's check on
// the remaining bytes shows that no characters are read after such a count.
TEST(ProjectBufferTest, AnyNegativeOrZeroStringCountReadsEmpty)
{
    EXPECT_EQ(Load<Text>({0xFE, 0xFF, 0xFF, 0xFF}).value, "");
    EXPECT_EQ(Load<Text>({0, 0, 0, 0}).value, "");
}

// The eight bytes are two int32 values, 1 and 0, so the denominator is zero. The reader has to
// reject it as damaged data instead of handing on a fraction that cannot be evaluated.
TEST(ProjectBufferTest, StoredFractionWithZeroDenominatorFailsTheLoad)
{
    const std::vector<uint8_t> bytes{1, 0, 0, 0, 0, 0, 0, 0};
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    Rational value;
    EXPECT_THROW(load.Serialize(value), CorruptedDataError);
}

// The count alone carries the difference: -1 for a missing array, 0 for an empty one, and no
// elements follow either. The fatal assertion before the last check keeps the test from
// dereferencing an optional without a value.
TEST(ProjectBufferTest, MissingArrayDiffersFromEmptyArray)
{
    struct Ints : IProjectSerializable {
        std::optional<std::vector<int32_t>> values;
        void Serialize(ProjectBuffer& b) override { b.Serialize(values); }
    } missing, empty;
    empty.values.emplace();
    EXPECT_EQ(Save(missing), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Save(empty), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_FALSE(Load<Ints>(Save(missing)).values.has_value());
    const auto loaded = Load<Ints>(Save(empty));
    ASSERT_TRUE(loaded.values.has_value());
    EXPECT_TRUE(loaded.values->empty());
}

TEST(ProjectBufferTest, ArrayOfTheRightLengthIsFilledInPlace)
{
    std::optional<std::vector<float>> values = std::vector<float>{1, 2, 3};
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    save.Serialize(values);
    std::optional<std::vector<float>> target;
    // The vector already has the three elements the stored array needs, so loading has to write
    // into its storage. Keeping the address before the load shows that the vector was not
    // replaced, which matters to code that holds a pointer to the data.
    const float* before = target.emplace(3, 0.0f).data();
    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), 20, ProjectBufferFlags::None);
    load.Serialize(target);
    ASSERT_TRUE(target.has_value());
    const std::vector<float>& filled = *target;
    EXPECT_EQ(filled.data(), before);
    EXPECT_EQ(filled, *values);
}

// Not serializable by itself: the list that owns the elements supplies the code for their bodies.
// The virtual destructor is needed because a Special is destroyed through a pointer to Element.
struct Element {
    int32_t value = 0;
    virtual ~Element() = default;
    virtual HashName TypeName() const { return HashName("Plain"); }
};
// Adds no data, so its body has the same four bytes as a plain Element and the stored kind is all
// that tells them apart.
struct Special : Element {
    HashName TypeName() const override { return HashName("Special"); }
};

// The polymorphic flag is not part of the stored data. The reader must set it as the writer did,
// because the two list forms have different layouts.
struct ElementList : IProjectSerializable {
    std::vector<std::unique_ptr<Element>> elements;
    bool polymorphic = false;
    void Serialize(ProjectBuffer& b) override
    {
        if (polymorphic) {
            // The first callback gives the kind to store, the second makes an object from a stored
            // kind, and the third handles the body in both directions.
            b.InitializeList<Element>(
                elements, [](const Element& e) { return e.TypeName(); },
                [](HashName type) -> std::unique_ptr<Element> {
                    if (type == HashName("Plain"))
                        return std::make_unique<Element>();
                    if (type == HashName("Special"))
                        return std::make_unique<Special>();
                    // A null result reports a kind this list does not know; the load then fails
                    // with CorruptedDataError.
                    return nullptr;
                },
                [&](Element& e) { b.Serialize(e.value); });
        } else {
            b.InitializeList(elements, [&](Element& e) { b.Serialize(e.value); });
        }
    }
};

// Starts the second half with one element in the target, since a stored count of 0 must remove
// what is there and not merely add nothing.
TEST(ProjectBufferTest, PlainListsWriteTheirCountAndEmptyTheReader)
{
    ElementList empty;
    EXPECT_EQ(Save(empty), (std::vector<uint8_t>{0, 0, 0, 0}));

    ElementList target;
    target.elements.push_back(std::make_unique<Element>());
    const std::vector<uint8_t> zeroCount{0, 0, 0, 0};
    ProjectLoadBuffer load(nullptr, zeroCount, 20, ProjectBufferFlags::None);
    target.Serialize(load);
    EXPECT_TRUE(target.elements.empty());
}

// The kinds stand together ahead of the bodies. With three elements the count fills bytes 0 to 3,
// the kinds 4 to 15 and the bodies 16 to 27. The second kind is therefore at 8 and the first body,
// holding 10, at 16.
TEST(ProjectBufferTest, PolymorphicListWritesCountKindsThenBodies)
{
    ElementList list;
    list.polymorphic = true;
    for (int i = 0; i < 3; ++i) {
        list.elements.push_back(i == 1 ? std::make_unique<Special>() : std::make_unique<Element>());
        list.elements.back()->value = 10 + i;
    }
    const auto bytes = Save(list);
    ASSERT_EQ(bytes.size(), 4u + 3 * 4 + 3 * 4);
    EXPECT_EQ(bytes[0], 3);
    int32_t secondKind;
    std::memcpy(&secondKind, &bytes[8], 4);
    EXPECT_EQ(secondKind, HashName("Special").hash);
    int32_t firstBody;
    std::memcpy(&firstBody, &bytes[16], 4);
    EXPECT_EQ(firstBody, 10);

    ElementList loaded;
    loaded.polymorphic = true;
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    loaded.Serialize(load);
    ASSERT_EQ(loaded.elements.size(), 3u);
    // The cast succeeds only if the stored kind chose the factory's branch; the body alone could
    // not show it.
    EXPECT_NE(dynamic_cast<Special*>(loaded.elements[1].get()), nullptr);
    EXPECT_EQ(loaded.elements[2]->value, 12);
}

// Bytes 0 to 3 hold the count 1, so byte 4 is the first byte of the kind. Flipping one bit there
// leaves the count and the size of the data intact, and the factory answers null.
TEST(ProjectBufferTest, UnknownPolymorphicKindFailsTheLoad)
{
    ElementList list;
    list.polymorphic = true;
    list.elements.push_back(std::make_unique<Element>());
    auto bytes = Save(list);
    bytes[4] ^= 1; // damage the kind hash
    ElementList loaded;
    loaded.polymorphic = true;
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    EXPECT_THROW(loaded.Serialize(load), CorruptedDataError);
}

// The value after the section reveals whether a reader that skipped it resumed at the right
// position.
struct Sectioned : IProjectSerializable {
    int32_t before = 1, inside = 2, after = 3;
    bool readSection = true;
    void Serialize(ProjectBuffer& b) override
    {
        b.Serialize(before);
        // EndOptionalSection is called just when BeginOptionalSection returned true; a declined
        // section has already been passed over. When writing, the section is entered even if
        // readSection is false.
        if (b.BeginOptionalSection(readSection)) {
            b.Serialize(inside);
            b.EndOptionalSection();
        }
        b.Serialize(after);
    }
};

// The 16 bytes are before, the section's length, inside and after, four bytes each. The declining
// reader keeps its default of 2 for inside, moves on by the stored length and still reads 99.
TEST(ProjectBufferTest, DeclinedOptionalSectionIsSkippedByItsLength)
{
    Sectioned written;
    written.inside = 77;
    written.after = 99;
    written.readSection = false; // the writer writes it anyway
    const auto bytes = Save(written);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[4], 4); // the section's length

    Sectioned declined;
    declined.readSection = false;
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    declined.Serialize(load);
    EXPECT_EQ(declined.inside, 2);
    EXPECT_EQ(declined.after, 99);

    Sectioned accepted;
    ProjectLoadBuffer load2(nullptr, bytes, 20, ProjectBufferFlags::None);
    accepted.Serialize(load2);
    EXPECT_EQ(accepted.inside, 77);
}

// Ending a section that was not begun and beginning one inside another both throw, so sections
// cannot nest.
TEST(ProjectBufferTest, MisusedOptionalSectionsAreErrors)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::None);
    EXPECT_THROW(save.EndOptionalSection(), std::logic_error);
    save.BeginOptionalSection(true);
    EXPECT_THROW(save.BeginOptionalSection(true), std::logic_error);
}

// Both fields are stored as 5, but the mapping applies to the one passed with true. Mappings must
// be registered before the object is read, and an id without one, such as 7, comes back unchanged.
TEST(ProjectBufferTest, IdsAreRemappedOnlyWhenFlagged)
{
    struct Ids : IProjectSerializable {
        int32_t id = 5, plain = 5;
        void Serialize(ProjectBuffer& b) override
        {
            b.Serialize(id, true);
            b.Serialize(plain);
        }
    } ids;
    const auto bytes = Save(ids);
    ProjectLoadBuffer load(nullptr, bytes, 20, ProjectBufferFlags::None);
    load.RemapId(5, 500);
    load.RemapId(5, 600); // a later mapping replaces the earlier one
    Ids loaded;
    loaded.Serialize(load);
    EXPECT_EQ(loaded.id, 600);
    EXPECT_EQ(loaded.plain, 5);
    EXPECT_EQ(load.GetRemappedId(7), 7);
}

// With the undo flag, blobs bypass the bytes, which stay empty, and travel in a list that the load
// buffer consumes in the order of the calls. The comparisons are between pointers, so the very
// same blobs come back, not copies. A third read finds the list used up and throws.
TEST(ProjectBufferTest, UndoModePassesBlobsBySideListInOrder)
{
    std::shared_ptr<const Blob> first = std::make_shared<Blob>(std::vector<uint8_t>{1});
    std::shared_ptr<const Blob> second = std::make_shared<Blob>(std::vector<float>{2.0f});
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::UndoRedo);
    save.Serialize(first);
    save.Serialize(second);
    EXPECT_TRUE(save.GetBuffer().empty());
    ASSERT_NE(save.GetBlobs(), nullptr);

    ProjectLoadBuffer load(nullptr, save.GetBufferSpan(), 20, ProjectBufferFlags::UndoRedo, save.GetBlobs());
    std::shared_ptr<const Blob> a, b, c;
    load.Serialize(a);
    load.Serialize(b);
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
    EXPECT_THROW(load.Serialize(c), CorruptedDataError);

    ProjectSaveBuffer noBlobs(nullptr, ProjectBufferFlags::None);
    noBlobs.Serialize(first);
    EXPECT_EQ(noBlobs.GetBlobs(), nullptr);
}

TEST(ProjectBufferTest, ThemeColourSnapsFromFilesButNotFromUndo)
{
    struct Colored : IProjectSerializable {
        Color color = Color(250, 5, 5);
        void Serialize(ProjectBuffer& b) override { b.Serialize(color, true); }
    } colored;
    const auto fromFile = Load<Colored>(Save(colored));
    EXPECT_EQ(fromFile.color, Palette::GetClosestMatchingColor(colored.color));
    // Guards the check above: if the chosen color were itself in the palette, snapping would
    // change nothing and prove nothing.
    EXPECT_NE(fromFile.color, colored.color);
    const auto fromUndo = Load<Colored>(Save(colored, ProjectBufferFlags::UndoRedo), ProjectBufferFlags::UndoRedo);
    EXPECT_EQ(fromUndo.color, colored.color);
}

// The first comparison shows that the four changed fields do not count. Since the hashes were
// equal there, the later difference must come from s16. The last object differs from the first
// just by a missing array, which counts too.
TEST(ProjectBufferTest, HashIgnoresIdsNamesColoursAndGuids)
{
    AllKinds a = Filled(), b = Filled();
    b.id = 999;
    b.text = "other";
    b.color = Color(9, 9, 9);
    b.guid.data1 = 0;
    EXPECT_EQ(HashOf(a), HashOf(b));
    b.s16 = 1;
    EXPECT_NE(HashOf(a), HashOf(b));
    AllKinds c = Filled();
    c.shorts.reset();
    EXPECT_NE(HashOf(a), HashOf(c));
}

// 0x64636261 is stored as the bytes of "abcd", so the integer must hash like that name. The byte
// array adds its count of 4 in front, making eight bytes; the expected text is given an explicit
// length because it contains zero bytes.
TEST(ProjectBufferTest, HashFoldsBytesInWriterEncoding)
{
    struct One : IProjectSerializable {
        int32_t v = 0x64636261; // "abcd" little-endian
        void Serialize(ProjectBuffer& b) override { b.Serialize(v); }
    } one;
    struct Str : IProjectSerializable {
        std::vector<uint8_t> bytes{'a', 'b', 'c', 'd'};
        void Serialize(ProjectBuffer& b) override { b.Serialize(bytes); }
    } str;
    EXPECT_EQ(HashOf(one), HashName("abcd").hash);
    // A byte array folds its count first.
    EXPECT_EQ(HashOf(str), static_cast<int32_t>(fnv::FNV32(std::string_view("\x04\0\0\0abcd", 8), fnv::Init32)));
}

TEST(ProjectBufferTest, HashOfBlobIsItsContentHash)
{
    std::shared_ptr<const Blob> x = std::make_shared<Blob>(std::vector<uint8_t>{1, 2});
    std::shared_ptr<const Blob> y = std::make_shared<Blob>(std::vector<uint8_t>{1, 2});
    std::shared_ptr<const Blob> z = std::make_shared<Blob>(std::vector<uint8_t>{2, 1});
    // Uses a new buffer for each blob, so the result carries nothing over from the previous one.
    // Two separate blobs with the same bytes must agree, while the same bytes in another order
    // must not.
    auto hashOf = [](std::shared_ptr<const Blob>& blob) {
        ProjectHashBuffer h;
        h.Serialize(blob);
        return h.Hash();
    };
    EXPECT_EQ(hashOf(x), hashOf(y));
    EXPECT_NE(hashOf(x), hashOf(z));
}

// The other thread reads its starting hash itself. After the join its pointer is just compared,
// not followed, because the buffer belongs to a thread that has ended.
TEST(ProjectBufferTest, EachThreadHasItsOwnHashBuffer)
{
    ProjectHashBuffer* mine = &ProjectHashBuffer::GetThreadHashBuffer();
    EXPECT_EQ(mine, &ProjectHashBuffer::GetThreadHashBuffer());
    ProjectHashBuffer* theirs = nullptr;
    int32_t theirStart = 0;
    std::thread([&] {
        theirs = &ProjectHashBuffer::GetThreadHashBuffer();
        theirStart = theirs->Hash();
    }).join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(theirStart, static_cast<int32_t>(fnv::Init32));
}

// A load buffer reports the version it was given, here 19, while a save buffer reports 20. The
// hash buffer does not report undo mode even when constructed with that flag, and skipping tracks
// still counts as storage, unlike the clipboard.
TEST(ProjectBufferTest, PropertiesOfEachBuffer)
{
    ProjectSaveBuffer save(nullptr, ProjectBufferFlags::Clipboard);
    ProjectLoadBuffer load(nullptr, std::span<const uint8_t>(), 19, ProjectBufferFlags::Clipboard);
    ProjectHashBuffer hash(ProjectBufferFlags::UndoRedo);
    EXPECT_TRUE(save.IsWriting());
    EXPECT_TRUE(save.IsForClipboard());
    EXPECT_FALSE(save.IsForStorage());
    EXPECT_FALSE(save.IsReadingFromClipboard());
    EXPECT_TRUE(load.IsReading());
    EXPECT_TRUE(load.IsReadingFromClipboard());
    EXPECT_EQ(load.Version(), 19);
    EXPECT_EQ(save.Version(), 20);
    EXPECT_TRUE(hash.IsWriting());
    EXPECT_TRUE(hash.IsForHash());
    EXPECT_FALSE(hash.IsForUndoRedo());
    EXPECT_FALSE(hash.IsForStorage());
    EXPECT_EQ(hash.Version(), 20);
    EXPECT_EQ(hash.Project(), nullptr);
    EXPECT_TRUE(ProjectSaveBuffer(nullptr, ProjectBufferFlags::SkipTracks).IsForStorage());
}

} // namespace
} // namespace ostra
