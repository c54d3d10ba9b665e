/*
 * Copies parts of a project to the clipboard as tagged byte blobs and pastes them back. A blob is
 * a GUID naming the kind of data, an int32 subtype and a compressed payload. The Save methods fill
 * a ProjectSaveBuffer and hand its bytes to MakeBlob; the Load methods go through GetPayload,
 * which returns nothing for data of another kind and throws for damaged data. Objects that carry
 * ids get those ids remapped to the target project while they are read. All access to the
 * clipboard goes through one replaceable ClipboardStore, shared by the whole process.
 */
#include "model/project/Clipboard.h"

#include <cctype>
#include <cstring>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "model/song/AutomationPattern.h"
#include "model/song/Channel.h"
#include "model/base/Compression.h"
#include "model/base/CorruptedDataError.h"
#include "model/envelopes/CurveEnvelopeBase.h"
#include "model/instruments/Effect.h"
#include "model/envelopes/Envelope.h"
#include "model/envelopes/EnvelopeType.h"
#include "model/instruments/Generator.h"
#include "model/instruments/Instrument.h"
#include "model/song/Note.h"
#include "model/parameters/ParameterController.h"
#include "model/parameters/ParameterInfo.h"
#include "model/song/Pattern.h"
#include "model/project/Project.h"
#include "model/project/ProjectLoadBuffer.h"
#include "model/project/ProjectSaveBuffer.h"
#include "model/song/SamplePattern.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "model/song/TrackType.h"
#include "platform/Platform.h"

namespace ostra {

namespace {

// The blob carries no version number, so every pasted payload is read as this one. What the Save
// methods write has to match what the Serialize methods expect under it.
constexpr int32_t ClipboardVersion = 20;

ClipboardStore PlatformStore()
{
    return {[](const std::vector<uint8_t>& bytes) { Platform::SetClipboardData(bytes); },
            [](size_t maximumSize) { return Platform::GetClipboardData(maximumSize); }};
}

// The store is created on the first call, so it exists even if another static initialiser gets
// here first.
ClipboardStore& Store()
{
    static ClipboardStore store = PlatformStore();
    return store;
}

// Returns 0 to 15, or -1 for any other character: 'F' becomes 'f' - 'a' + 10 = 15. The end of a
// string also gives -1, which ParseGuid relies on to stop at a text that is too short.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast.
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The remaining bytes must hold `count` elements of at least `size` bytes.
int32_t CheckedCount(ProjectLoadBuffer& reader, int32_t count, int64_t size)
{
    if (count < 0)
        throw CorruptedDataError("negative count in clipboard data");
    // The product is taken in 64 bits, since a large count times the element size would overflow
    // an int32.
    reader.EnsureReadable(int64_t(count) * size);
    return count;
}

// Meant to run before anything is allocated or looped over by the count. With 12 bytes as the
// minimum, a stored count of 1000 passes only if 12000 bytes are still unread.
int32_t ReadCount(ProjectLoadBuffer& reader, int64_t minElementSize)
{
    int32_t count = 0;
    reader.Serialize(count);
    return CheckedCount(reader, count, minElementSize);
}

// Runs a paste on `target`; when the pasted bytes turn out to be damaged,
// writes back the state the target had before and lets the error through.
template <typename Target, typename Paste>
void PasteOrRestore(Project* project, Target& target, Paste paste)
{
    // The snapshot must be taken before paste() runs, as the paste overwrites the target in place.
    ProjectSaveBuffer before(project, ProjectBufferFlags::UndoRedo);
    target.Serialize(before);
    try {
        paste();
    } catch (...) {
        // The snapshot was written by this same run, so it is read at CurrentVersion and not at
        // ClipboardVersion, and under the same UndoRedo flag it was saved with.
        ProjectLoadBuffer restore(project, before.GetBufferSpan(), ProjectBuffer::CurrentVersion,
                                  ProjectBufferFlags::UndoRedo, before.GetBlobs());
        target.Serialize(restore);
        throw;
    }
}

// Every object the pasted controller owns must carry one of the ids handed
// out for the paste, and its envelopes must name it as their owner: a
// damaged blob could otherwise bring in ids that clash with the project's.
void CheckPastedController(const ParameterController& controller, const std::unordered_set<int32_t>& newIds)
{
    std::vector<int32_t> owned;
    controller.GatherOwnedIds(owned);
    std::set<int32_t> distinct;
    // The test covers two cases: an id outside newIds was never handed out, and a failed insert
    // means two owned objects share one id. With newIds {50, 51}, the owned ids 50, 51 pass, while
    // 50, 50 and 50, 7 both throw. Handed-out ids that no object uses are accepted.
    for (const int32_t id : owned)
        if (!newIds.count(id) || !distinct.insert(id).second)
            throw CorruptedDataError("pasted object with an id the paste did not hand out");
    for (const auto& envelope : controller.Envelopes())
        if (envelope->ParameterController() != &controller)
            throw CorruptedDataError("pasted envelope of another owner");
}

// Reads a controller payload (kind, id, owner id, owned ids, body) into
// `controller`, which keeps its own id and owner.
template <typename Controller, typename Owner, typename OwnerOf>
void LoadControllerPayload(const std::vector<uint8_t>& payload, Controller& controller, Owner* owner,
                           OwnerOf ownerOf, int32_t kindHash)
{
    // The project hands out the new ids, so a controller outside a project is refused before
    // anything is read or changed.
    Project* project = controller.Project();
    if (!project)
        throw std::invalid_argument("pasting needs an object of a project");
    // Serialize writes straight into the live controller, so all checks, including those made
    // after the read, sit inside the lambda: a throw from any of them brings the old state back.
    PasteOrRestore(project, controller, [&] {
        ProjectLoadBuffer reader(project, payload, ClipboardVersion, ProjectBufferFlags::Clipboard);
        int32_t kind = 0;
        int32_t oldId = -1;
        int32_t oldOwnerId = -1;
        reader.Serialize(kind);
        reader.Serialize(oldId);
        reader.Serialize(oldOwnerId);
        // The blob's subtype already matched the wanted kind; this compares the second copy of it
        // inside the payload.
        if (kind != kindHash)
            throw CorruptedDataError("clipboard data of another kind");
        const int32_t count = ReadCount(reader, sizeof(int32_t));
        std::unordered_set<int32_t> newIds;
        for (int32_t i = 0; i < count; ++i) {
            int32_t oldOwned = -1;
            reader.Serialize(oldOwned);
            // Every listed id gets a fresh one, so pasting into the project the data was copied
            // from does not clash with the source. For example, stored ids 12 and 13 may become 90
            // and 91. The pairs have to be registered before controller.Serialize reads the body,
            // where the old ids appear.
            const int32_t newId = project->GenerateUniqueId();
            reader.RemapId(oldOwned, newId);
            newIds.insert(newId);
        }
        const int32_t ownId = controller.Id();
        // The pasted controller takes over the target's id, so whatever refers to the target by id
        // still finds it.
        reader.RemapId(oldId, ownId);
        // The source's owner is replaced by the target's owner; -1 stands for none, as in the Save
        // methods.
        reader.RemapId(oldOwnerId, owner ? owner->Id() : -1);
        controller.Serialize(reader);
        if (controller.Id() != ownId)
            throw CorruptedDataError("pasted object with another id");
        CheckPastedController(controller, newIds);
        if (owner && ownerOf(controller) != owner)
            throw CorruptedDataError("pasted object of another owner");
    });
}

// Sample patterns give 0 on both the saving and the pasting side, so for them MergePattern decides
// by name index alone. Other patterns are compared by their content hash; both sides must use this
// function for the hashes to be comparable.
int32_t ComparisonHashOf(Pattern& pattern)
{
    return dynamic_cast<SamplePattern*>(&pattern) ? 0 : pattern.GetComparisonHash(true, ProjectBufferFlags::None);
}

// One stored pattern of a row, read in full before anything is merged.
struct StoredPattern {
    // The id in the source project. The grid cells refer to patterns by it, so it is kept as the
    // key for finding the merged pattern.
    int32_t oldId = -1;
    int32_t nameIndex = 0;
    int32_t comparisonHash = 0;
    std::unique_ptr<Pattern> body;
};

// A kind with hash 0 marks a row without patterns; nothing else is stored for such a row.
struct StoredRow {
    HashName kind;
    std::vector<StoredPattern> patterns;
};

// Reuses a pattern of the track when name index and comparison hash both match, and otherwise adds
// one. If the track holds index 3 with hash A, a stored 3/A returns that pattern, a stored 3/B
// adds a pattern that leaves index 3 to its holder, and a stored 5/B adds one that takes index 5
// if it is free. A new sample pattern comes from CreatePattern, not from the stored body.
Pattern* MergePattern(Track& track, StoredPattern& stored)
{
    for (const auto& own : track.Patterns())
        if (own->NameIndex() == stored.nameIndex && ComparisonHashOf(*own) == stored.comparisonHash)
            return own.get();
    // Worked out before the new pattern is made, so the new pattern cannot count as the holder of
    // the name index.
    const bool nameTaken = std::any_of(track.Patterns().begin(), track.Patterns().end(),
                                       [&](const auto& own) { return own->NameIndex() == stored.nameIndex; });
    // A full track gives no pattern: the stored one then maps to nothing.
    Pattern* created = dynamic_cast<SamplePattern*>(stored.body.get()) ? track.CreatePattern()
                                                                        : stored.body->Clone(track);
    if (!created)
        return nullptr;
    if (!nameTaken)
        created->FixupNameIndex(stored.nameIndex);
    if (AutomationPattern* automation = created->AsAutomation())
        automation->ClampValues();
    // Reached only when a pattern was added; the reuse path above returns early and leaves the
    // cache and the player version alone.
    track.InvalidateCumulativeCache(created);
    track.IncrementPlayerVersion();
    return created;
}

} // namespace

// These GUIDs are the first bytes of a blob and tell the kinds of payload apart, so each must be
// unique, and a changed one no longer matches blobs copied before the change. They are parsed
// during static initialisation, where malformed text would end the program.
const Guid Clipboard::GuidGeneratorParams = ParseGuid("6FAE7D5E-6449-4902-907E-48F4AB204213");
const Guid Clipboard::GuidEffectParams = ParseGuid("26F19F13-8D10-48B0-AC27-69DAF5A6D58B");
const Guid Clipboard::GuidPatterns = ParseGuid("D53019AE-CD96-483D-BD27-7CCEDB22ED2C");
const Guid Clipboard::GuidParamEnvelope = ParseGuid("EEBD4AF2-9636-47AF-A003-3E0B7A10D21E");
const Guid Clipboard::GuidNotes = ParseGuid("83BAB2CB-4198-4163-88E8-6F0D5F428C11");
const Guid Clipboard::GuidAutomationVertices = ParseGuid("3BA79A38-F4DD-43B5-B81E-4AC998457262");
const Guid Clipboard::GuidCurveEnvelope = ParseGuid("38086220-48EA-4D76-8D4E-3411B153295D");
const Guid Clipboard::GuidSequenceEnvelopeValues = ParseGuid("C268DAC5-046F-4F10-804D-58DB176327EF");
const Guid Clipboard::GuidWavetableValues = ParseGuid("D8B4DD55-7B0B-441C-A6F3-3971400EC9D1");

// Accepts exactly 32 hex digits in the dashed grouping, in either case and without braces, and
// throws std::invalid_argument for anything else.
Guid Clipboard::ParseGuid(const char* text)
{
    // Hex digits of each group; a dash separates the groups.
    static constexpr int Groups[] = {8, 4, 4, 4, 12};
    std::vector<uint8_t> nibbles;
    const char* c = text;
    for (size_t g = 0; g < std::size(Groups); ++g) {
        // The terminator is neither a dash nor a hex digit, so a short text throws here or at the
        // digit test before the pointer moves on past the end.
        if (g > 0 && *c++ != '-')
            throw std::invalid_argument("malformed GUID text");
        for (int i = 0; i < Groups[g]; ++i) {
            const int digit = HexDigit(*c++);
            if (digit < 0)
                throw std::invalid_argument("malformed GUID text");
            nibbles.push_back(uint8_t(digit));
        }
    }
    if (*c != '\0')
        throw std::invalid_argument("malformed GUID text");
    // Joins digits with the highest first: the nibbles 6, 4, 4, 9 give 0x6449. At most 8 digits
    // fit the 32-bit result.
    auto hex = [&](size_t from, size_t digits) {
        uint32_t value = 0;
        for (size_t i = 0; i < digits; ++i)
            value = value << 4 | nibbles[from + i];
        return value;
    };
    Guid guid;
    guid.data1 = hex(0, 8);
    guid.data2 = uint16_t(hex(8, 4));
    guid.data3 = uint16_t(hex(12, 4));
    // The first 16 nibbles went to data1, data2 and data3. Byte i takes nibbles 16 + 2i and 17 +
    // 2i, so the last byte uses 30 and 31.
    for (size_t i = 0; i < 8; ++i)
        guid.data4[i] = uint8_t(hex(16 + i * 2, 2));
    return guid;
}

// Writes the three integer fields with the low byte first and data4 in its own order: data1
// 0x6FAE7D5E becomes 5E 7D AE 6F. Shifts make the result independent of the machine's byte order.
std::array<uint8_t, Clipboard::GuidSize> Clipboard::GuidBytes(const Guid& guid)
{
    std::array<uint8_t, GuidSize> bytes{};
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = uint8_t(guid.data1 >> (8 * i));
    for (size_t i = 0; i < 2; ++i) {
        bytes[4 + i] = uint8_t(guid.data2 >> (8 * i));
        bytes[6 + i] = uint8_t(guid.data3 >> (8 * i));
    }
    std::copy(guid.data4.begin(), guid.data4.end(), bytes.begin() + 8);
    return bytes;
}

// Hands back the store that was in use, so a caller can put it back later. Either function of a
// store may be empty: without get there is nothing to paste, and without set a copy does nothing.
ClipboardStore Clipboard::SetStore(ClipboardStore store)
{
    ClipboardStore previous = std::move(Store());
    Store() = std::move(store);
    return previous;
}

// Returns the whole blob, prefix included, so callers have to skip GuidAndSubTypeSize bytes
// themselves. Missing, short or differently tagged data all give nullopt, since the clipboard may
// hold data from any program.
std::optional<std::vector<uint8_t>> Clipboard::GetClipboardDataInternal(const Guid& guid, int32_t subType,
                                                                       size_t maximumSize)
{
    if (!Store().get)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = Store().get(maximumSize);
    if (!bytes || bytes->size() < GuidAndSubTypeSize)
        return std::nullopt;
    const auto expected = GuidBytes(guid);
    if (!std::equal(expected.begin(), expected.end(), bytes->begin()))
        return std::nullopt;
    // Copied out with memcpy because the raw bytes cannot portably be read through an int32
    // pointer. The size test above makes sure the bytes are there.
    int32_t storedSubType = 0;
    std::memcpy(&storedSubType, bytes->data() + GuidSize, sizeof storedSubType);
    if (storedSubType != subType)
        return std::nullopt;
    return bytes;
}

// Asks the store for no more than the prefix, so nothing is decompressed. The body is not looked
// at: this can return true and LoadNotes can still throw on damaged data. The other Contains
// methods work the same way.
bool Clipboard::ContainsNotes()
{
    return GetClipboardDataInternal(GuidNotes, 0, GuidAndSubTypeSize).has_value();
}

bool Clipboard::ContainsAutomationVertices()
{
    return GetClipboardDataInternal(GuidAutomationVertices, 0, GuidAndSubTypeSize).has_value();
}

bool Clipboard::ContainsPatterns()
{
    return GetClipboardDataInternal(GuidPatterns, 0, GuidAndSubTypeSize).has_value();
}

// The subtype is the generator's type name hash, so parameters are offered only to a generator of
// the type they were copied from.
bool Clipboard::ContainsGeneratorParams(int32_t kindHash)
{
    return GetClipboardDataInternal(GuidGeneratorParams, kindHash, GuidAndSubTypeSize).has_value();
}

bool Clipboard::ContainsEffectParams(int32_t kindHash)
{
    return GetClipboardDataInternal(GuidEffectParams, kindHash, GuidAndSubTypeSize).has_value();
}

bool Clipboard::ContainsParamEnvelope(int32_t kindHash)
{
    return GetClipboardDataInternal(GuidParamEnvelope, kindHash, GuidAndSubTypeSize).has_value();
}

bool Clipboard::ContainsCurveEnvelope(int32_t kindHash)
{
    return GetClipboardDataInternal(GuidCurveEnvelope, kindHash, GuidAndSubTypeSize).has_value();
}

// The prefix stays outside the compressed block, which lets the Contains methods recognise a blob
// from its first bytes.
std::vector<uint8_t> Clipboard::MakeBlob(const std::vector<uint8_t>& payload, const Guid& guid, int32_t subType)
{
    const auto guidBytes = GuidBytes(guid);
    std::vector<uint8_t> blob(guidBytes.begin(), guidBytes.end());
    // Makes zeroed room for the subtype behind the GUID, which the memcpy then fills.
    blob.resize(GuidAndSubTypeSize);
    std::memcpy(blob.data() + GuidSize, &subType, sizeof subType);
    const auto block = Compression::CompressBytes(payload, CompressionLevel::Fastest);
    blob.insert(blob.end(), block.begin(), block.end());
    return blob;
}

void Clipboard::CompressAndSetClipboardData(const std::vector<uint8_t>& payload, const Guid& guid, int32_t subType)
{
    if (Store().set)
        Store().set(MakeBlob(payload, guid, subType));
}

// Stores an empty blob, which is shorter than the prefix and therefore matches no kind.
void Clipboard::Clear()
{
    if (Store().set)
        Store().set({});
}

std::optional<std::vector<uint8_t>> Clipboard::GetPayload(const Guid& guid, int32_t subType)
{
    // One byte over the cap tells a blob at the cap from a larger one.
    std::optional<std::vector<uint8_t>> blob = GetClipboardDataInternal(guid, subType, MaxBlobSize + 1);
    // No data of this kind is an ordinary result. From here on the prefix has matched, so anything
    // wrong is treated as damage and throws.
    if (!blob)
        return std::nullopt;
    if (blob->size() > MaxBlobSize)
        throw CorruptedDataError("clipboard data too large");
    if (blob->size() < GuidAndSubTypeSize + sizeof(int32_t))
        throw CorruptedDataError("clipboard data without its compression block");
    // The block starts with the length of the unpacked data. It is checked before decompression,
    // so a small blob cannot claim a huge output.
    int32_t length = 0;
    std::memcpy(&length, blob->data() + GuidAndSubTypeSize, sizeof length);
    if (length < 0 || length > MaxPayloadSize)
        throw CorruptedDataError("clipboard data too large");
    return Compression::DecompressBytes(*blob, GuidAndSubTypeSize);
}

// Generators and effects.

void Clipboard::SaveGeneratorParams(Generator& generator)
{
    // Writes kind, id, owner id and the owned ids ahead of the body, in the order
    // LoadControllerPayload reads them. The ids come first because the reader must have all its
    // remaps ready before it meets them in the body.
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard);
    int32_t kind = generator.TypeName();
    int32_t id = generator.Id();
    int32_t instrumentId = generator.Instrument() ? generator.Instrument()->Id() : -1;
    std::vector<int32_t> owned = generator.GatherOwnedIds();
    int32_t count = int32_t(owned.size());
    buffer.Serialize(kind);
    buffer.Serialize(id);
    buffer.Serialize(instrumentId);
    buffer.Serialize(count);
    for (int32_t& ownedId : owned)
        buffer.Serialize(ownedId);
    generator.Serialize(buffer);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidGeneratorParams, kind);
}

// Returns false, with the generator untouched, when the clipboard holds no parameters of its type.
// Damaged data throws after the old state is back.
bool Clipboard::LoadGeneratorParams(Generator& generator)
{
    const int32_t kind = generator.TypeName();
    const auto payload = GetPayload(GuidGeneratorParams, kind);
    if (!payload)
        return false;
    LoadControllerPayload(
        *payload, generator, generator.Instrument(), [](const Generator& g) { return g.Instrument(); }, kind);
    return true;
}

// Uses the same layout as SaveGeneratorParams, with the channel in place of the instrument as the
// owner.
void Clipboard::SaveEffectParams(Effect& effect)
{
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard);
    int32_t kind = effect.TypeName();
    int32_t id = effect.Id();
    int32_t channelId = effect.Channel() ? effect.Channel()->Id() : -1;
    std::vector<int32_t> owned;
    effect.GatherOwnedIds(owned);
    int32_t count = int32_t(owned.size());
    buffer.Serialize(kind);
    buffer.Serialize(id);
    buffer.Serialize(channelId);
    buffer.Serialize(count);
    for (int32_t& ownedId : owned)
        buffer.Serialize(ownedId);
    effect.Serialize(buffer);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidEffectParams, kind);
}

bool Clipboard::LoadEffectParams(Effect& effect)
{
    const int32_t kind = effect.TypeName();
    const auto payload = GetPayload(GuidEffectParams, kind);
    if (!payload)
        return false;
    // The lambda lets the shared loader check after the read that the effect still belongs to its
    // channel.
    LoadControllerPayload(
        *payload, effect, effect.Channel(), [](const Effect& e) { return e.Channel(); }, kind);
    return true;
}

// Envelopes.

void Clipboard::SaveCurveEnvelope(CurveEnvelopeBase& envelope)
{
    // Only the curve is stored, without the envelope's id or owner, so LoadCurveEnvelope has
    // nothing to remap.
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard);
    envelope.GetCurve().Serialize(buffer);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidCurveEnvelope, envelope.TypeName());
}

bool Clipboard::LoadCurveEnvelope(CurveEnvelopeBase& envelope)
{
    const auto payload = GetPayload(GuidCurveEnvelope, envelope.TypeName());
    if (!payload)
        return false;
    // An envelope without a controller can still take a paste; the buffers then work without a
    // project.
    Project* project = envelope.ParameterController() ? envelope.ParameterController()->Project() : nullptr;
    Curve& curve = envelope.GetCurve();
    PasteOrRestore(project, curve, [&] {
        ProjectLoadBuffer reader(project, *payload, ClipboardVersion, ProjectBufferFlags::Clipboard);
        curve.Serialize(reader);
    });
    // The pasted points may lie outside this envelope's range, so they are clamped once the read
    // has succeeded.
    envelope.ClampValuesToRange();
    envelope.MarkCustomPreset();
    return true;
}

void Clipboard::SaveParameterEnvelope(Envelope& envelope)
{
    // The id and owner id go first so that the reader can remap them before the body. The
    // parameter is skipped, as the paste may go to a different one.
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard | ProjectBufferFlags::SkipEnvelopeParam);
    int32_t id = envelope.Id();
    int32_t ownerId = envelope.ParameterController() ? envelope.ParameterController()->Id() : -1;
    buffer.Serialize(id);
    buffer.Serialize(ownerId);
    envelope.Serialize(buffer);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidParamEnvelope, envelope.TypeName());
}

bool Clipboard::LoadParameterEnvelope(ParameterController& controller, const ParameterInfo& description)
{
    // Tries each envelope type the parameter allows until one matches the blob's subtype. If types
    // 0 and 2 are allowed and the clipboard holds type 2, type 0 finds nothing, type 1 is skipped
    // and type 2 ends the loop with kindIndex 2.
    int32_t kindIndex = -1;
    std::optional<std::vector<uint8_t>> payload;
    for (int32_t i = 0; i < EnvelopeType::Count && !payload; ++i) {
        if (!description.HasFlag(EnvelopeType::Flags[i]))
            continue;
        payload = GetPayload(GuidParamEnvelope, EnvelopeType::Names[i]);
        kindIndex = i;
    }
    if (!payload)
        return false;
    Project* project = controller.Project();
    ProjectLoadBuffer reader(project, *payload, ClipboardVersion,
                             ProjectBufferFlags::Clipboard | ProjectBufferFlags::SkipEnvelopeParam);
    int32_t oldId = -1;
    int32_t oldOwnerId = -1;
    reader.Serialize(oldId);
    reader.Serialize(oldOwnerId);
    // Read in full before the controller's own envelope is replaced.
    const int32_t newId = project ? project->GenerateUniqueId() : -1;
    // Built for the target controller and parameter from the start; the stored data carries no
    // parameter of its own.
    std::unique_ptr<Envelope> envelope = EnvelopeType::Types[kindIndex].create(&controller, newId, &description);
    envelope->SetPinned(false);
    reader.RemapId(oldId, newId);
    reader.RemapId(oldOwnerId, controller.Id());
    envelope->Serialize(reader);
    // Checked after the read, since Serialize could have brought in another id or owner. A throw
    // here drops the new envelope, and the controller keeps its old one.
    if (envelope->Id() != newId || envelope->ParameterController() != &controller ||
        envelope->Parameter() != &description)
        throw CorruptedDataError("pasted envelope with another id or owner");
    // An existing envelope of this parameter has to go before the new one takes its place.
    if (controller.FindParamEnvelope(description.Id()))
        controller.RemoveEnvelope(description.Id());
    controller.AddEnvelope(description.Id(), std::move(envelope));
    controller.EnforceEnvelopeContraints();
    return true;
}

// Notes, vertices and value arrays.

void Clipboard::SaveNotes(const std::vector<Note*>& notes)
{
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard | ProjectBufferFlags::SkipEnvelopeParam);
    int32_t count = int32_t(notes.size());
    buffer.Serialize(count);
    for (Note* note : notes)
        note->Serialize(buffer, nullptr);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidNotes, 0);
}

// The returned notes belong to the caller and are in no pattern yet. nullopt means the clipboard
// holds no notes, while an empty vector means that zero notes were copied.
std::optional<std::vector<std::unique_ptr<Note>>> Clipboard::LoadNotes(Project* project)
{
    const auto payload = GetPayload(GuidNotes, 0);
    if (!payload)
        return std::nullopt;
    ProjectLoadBuffer reader(project, *payload, ClipboardVersion, ProjectBufferFlags::Clipboard);
    // A note stores at least its value, tick and duration.
    const int32_t count = ReadCount(reader, 3 * sizeof(int32_t));
    std::vector<std::unique_ptr<Note>> notes;
    for (int32_t i = 0; i < count; ++i) {
        auto note = std::make_unique<Note>();
        note->Serialize(reader, nullptr);
        notes.push_back(std::move(note));
    }
    return notes;
}

void Clipboard::SaveAutomationVertices(const std::vector<AutomationVertex>& vertices)
{
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard | ProjectBufferFlags::SkipEnvelopeParam);
    int32_t count = int32_t(vertices.size());
    buffer.Serialize(count);
    // Each vertex is copied, because Serialize also serves for reading and needs an object it may
    // change.
    for (AutomationVertex vertex : vertices)
        vertex.Serialize(buffer);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidAutomationVertices, 0);
}

std::optional<std::vector<AutomationVertex>> Clipboard::LoadAutomationVertices(Project* project)
{
    const auto payload = GetPayload(GuidAutomationVertices, 0);
    if (!payload)
        return std::nullopt;
    ProjectLoadBuffer reader(project, *payload, ClipboardVersion, ProjectBufferFlags::Clipboard);
    // At 8 bytes or more per vertex, the count is checked against the unread bytes before the
    // vector is sized by it.
    const int32_t count = ReadCount(reader, 2 * sizeof(int32_t));
    std::vector<AutomationVertex> vertices(static_cast<size_t>(count));
    for (auto& vertex : vertices)
        vertex.Serialize(reader);
    return vertices;
}

void Clipboard::SaveSequenceEnvelopeValues(const std::optional<std::vector<float>>& values)
{
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard);
    // Serialize takes a reference it may write to, so the const argument is copied first. An
    // absent value list is stored too.
    auto copy = values;
    buffer.Serialize(copy);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidSequenceEnvelopeValues, 0);
}

// nullopt has two meanings here: the clipboard holds no such values, or an absent list was copied.
std::optional<std::vector<float>> Clipboard::LoadSequenceEnvelopeValues()
{
    const auto payload = GetPayload(GuidSequenceEnvelopeValues, 0);
    if (!payload)
        return std::nullopt;
    ProjectLoadBuffer reader(nullptr, *payload, ClipboardVersion, ProjectBufferFlags::Clipboard);
    std::optional<std::vector<float>> values;
    reader.Serialize(values);
    return values;
}

// Works like SaveSequenceEnvelopeValues, but under its own GUID, so 16-bit samples are never read
// as floats.
void Clipboard::SaveWavetableValues(const std::optional<std::vector<int16_t>>& values)
{
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard);
    auto copy = values;
    buffer.Serialize(copy);
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidWavetableValues, 0);
}

std::optional<std::vector<int16_t>> Clipboard::LoadWavetableValues()
{
    const auto payload = GetPayload(GuidWavetableValues, 0);
    if (!payload)
        return std::nullopt;
    // Plain numbers refer to no project objects, so the reader gets no project.
    ProjectLoadBuffer reader(nullptr, *payload, ClipboardVersion, ProjectBufferFlags::Clipboard);
    std::optional<std::vector<int16_t>> values;
    reader.Serialize(values);
    return values;
}

// Patterns.

void Clipboard::SavePatterns(const Song& song, const PatternInstanceRefGrid& instances,
                             const std::optional<std::vector<TimeSignature>>& timeSignatures)
{
    const bool anyInstance = std::any_of(instances.begin(), instances.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const PatternInstance* cell) { return cell != nullptr; });
    });
    // With nothing to copy, the clipboard is emptied, so a later paste does not bring back an
    // older copy. Time signatures alone are enough for a copy.
    if (!anyInstance && !timeSignatures) {
        Clear();
        return;
    }
    int32_t rows = int32_t(instances.size());
    // Without rows, the signatures set the width: 0 rows and 4 signatures give 4 columns.
    int32_t columns = rows > 0 ? int32_t(instances[0].size()) : (timeSignatures ? int32_t(timeSignatures->size()) : 0);
    for (const auto& row : instances)
        if (int32_t(row.size()) != columns)
            throw std::invalid_argument("pattern grid rows of different lengths");
    if (timeSignatures && int32_t(timeSignatures->size()) != columns)
        throw std::invalid_argument("one time signature per copied bar");

    const std::vector<Track*> tracks = song.GetAllTracks(true);
    ProjectSaveBuffer buffer(nullptr, ProjectBufferFlags::Clipboard);
    buffer.Serialize(rows);
    buffer.Serialize(columns);
    for (int32_t r = 0; r < rows; ++r) {
        // Each pattern is stored once per row, in order of first use, however many cells show it;
        // the cells written at the end refer to it by id.
        std::vector<Pattern*> used;
        for (const PatternInstance* cell : instances[size_t(r)])
            if (cell && cell->Pattern && std::find(used.begin(), used.end(), cell->Pattern) == used.end())
                used.push_back(cell->Pattern);
        // The bodies are of their own track's kind, whatever row they sit in.
        const Track* track = !used.empty() && used.front()->Track() ? used.front()->Track()
                             : size_t(r) < tracks.size()             ? tracks[size_t(r)]
                                                                     : nullptr;
        HashName kind = used.empty() || !track ? HashName() : track->TypeName();
        buffer.Serialize(kind);
        // The reader stops at a zero kind as well, so no pattern count may follow it.
        if (kind.hash == 0)
            continue;
        int32_t count = int32_t(used.size());
        buffer.Serialize(count);
        for (Pattern* pattern : used) {
            int32_t id = pattern->Id();
            int32_t trackId = pattern->Track() ? pattern->Track()->Id() : -1;
            int32_t nameIndex = pattern->NameIndex();
            int32_t hash = ComparisonHashOf(*pattern);
            buffer.Serialize(id);
            buffer.Serialize(trackId);
            buffer.Serialize(nameIndex);
            buffer.Serialize(hash);
            pattern->Serialize(buffer);
        }
    }
    uint8_t hasTimeSignatures = timeSignatures ? 1 : 0;
    buffer.Serialize(hasTimeSignatures);
    if (timeSignatures) {
        for (TimeSignature signature : *timeSignatures) {
            uint8_t upper = signature.Upper();
            uint8_t lower = signature.Lower();
            buffer.Serialize(upper);
            buffer.Serialize(lower);
        }
    }
    // Cells go out row by row. An empty cell is written as id -1 and length 0, which keeps every
    // cell the same size.
    for (const auto& row : instances) {
        for (const PatternInstance* cell : row) {
            int32_t id = cell && cell->Pattern ? cell->Pattern->Id() : -1;
            int32_t length = cell && cell->Pattern ? cell->Len : 0;
            buffer.Serialize(id);
            buffer.Serialize(length);
        }
    }
    CompressAndSetClipboardData(buffer.GetBuffer(), GuidPatterns, 0);
}

PatternInstanceGrid Clipboard::LoadAndMergePatterns(Song& song,
                                                    std::optional<std::vector<TimeSignature>>& timeSignatures)
{
    // Cleared first, so the caller never sees old signatures when there is nothing to paste or the
    // data turns out damaged.
    timeSignatures.reset();
    const auto payload = GetPayload(GuidPatterns, 0);
    if (!payload)
        return {};
    // Everything is read and checked before the song changes, so damaged
    // data leaves the song as it was.
    ProjectLoadBuffer reader(song.Project(), *payload, ClipboardVersion, ProjectBufferFlags::Clipboard);
    int32_t rows = 0;
    int32_t columns = 0;
    reader.Serialize(rows);
    reader.Serialize(columns);
    CheckedCount(reader, rows, sizeof(int32_t));
    // Columns alone take up no bytes, so only the sign is tested here. The next check covers the
    // cells: 3 rows of 4 columns need 3 * 4 * 8 = 96 unread bytes.
    CheckedCount(reader, columns, 0);
    // Each cell stores a pattern id and a length.
    reader.EnsureReadable(int64_t(rows) * int64_t(columns) * 2 * int64_t(sizeof(int32_t)));

    std::vector<StoredRow> stored(static_cast<size_t>(rows));
    // Shared by all rows, because the cells name a pattern by id alone and the id must lead to one
    // pattern.
    std::unordered_set<int32_t> oldIds;
    for (auto& row : stored) {
        reader.Serialize(row.kind);
        if (row.kind.hash == 0)
            continue;
        if (TrackType::GetIndexForName(row.kind) < 0)
            throw CorruptedDataError("clipboard patterns of an unknown track kind");
        // Each pattern stores four int32 before its body.
        const int32_t count = ReadCount(reader, 4 * sizeof(int32_t));
        for (int32_t i = 0; i < count; ++i) {
            StoredPattern pattern;
            int32_t oldTrackId = -1;
            reader.Serialize(pattern.oldId);
            reader.Serialize(oldTrackId);
            reader.Serialize(pattern.nameIndex);
            reader.Serialize(pattern.comparisonHash);
            if (!oldIds.insert(pattern.oldId).second)
                throw CorruptedDataError("clipboard pattern stored twice");
            // The name index picks the pattern's name and colour.
            if (pattern.nameIndex < 0 || pattern.nameIndex >= Track::MaxPatterns)
                throw CorruptedDataError("clipboard pattern name index out of range");
            // The body is read detached: no track of this project owns it.
            reader.RemapId(oldTrackId, -1);
            pattern.body = TrackType::CreatePatternForName(row.kind);
            pattern.body->Serialize(reader);
            row.patterns.push_back(std::move(pattern));
        }
    }
    uint8_t hasTimeSignatures = 0;
    reader.Serialize(hasTimeSignatures);
    std::optional<std::vector<TimeSignature>> signatures;
    if (hasTimeSignatures) {
        // Each signature takes two bytes. This check also bounds the column count when there are
        // no rows.
        reader.EnsureReadable(int64_t(columns) * 2);
        signatures.emplace();
        for (int32_t c = 0; c < columns; ++c) {
            uint8_t upper = 0;
            uint8_t lower = 0;
            reader.Serialize(upper);
            reader.Serialize(lower);
            const TimeSignature signature(upper, lower);
            // (0, 0) marks a copied bar without a time signature of its own.
            if (!signature.IsSupported() && !(upper == 0 && lower == 0))
                throw CorruptedDataError("clipboard time signature out of range");
            signatures->push_back(signature);
        }
    }
    std::vector<std::pair<int32_t, int32_t>> cells(size_t(rows) * size_t(columns));
    for (size_t i = 0; i < cells.size(); ++i) {
        auto& [id, length] = cells[i];
        reader.Serialize(id);
        reader.Serialize(length);
        // Summed in 64 bits, so that column plus length is known to fit an int32. A length of zero
        // or less passes, as it gives no instance below.
        const int64_t column = int64_t(i % size_t(std::max(columns, 1)));
        if (length > 0 && column + length > INT32_MAX)
            throw CorruptedDataError("clipboard pattern instance too long");
    }

    // The song changes from here on. Rows past the last track get a null track and are skipped:
    // with 3 tracks and 5 rows, rows 3 and 4 paste nothing.
    std::vector<Track*> tracks = song.GetAllTracks(true);
    tracks.resize(std::max(tracks.size(), size_t(rows)), nullptr);
    std::unordered_map<int32_t, Pattern*> mapped;
    for (size_t r = 0; r < stored.size(); ++r) {
        Track* track = tracks[r];
        // A row merges only into a track of the same kind at the same position. Otherwise its
        // patterns stay unmapped and the cells that use them stay empty.
        if (!track || stored[r].kind.hash == 0 || track->TypeName() != stored[r].kind)
            continue;
        for (auto& pattern : stored[r].patterns)
            if (Pattern* merged = MergePattern(*track, pattern))
                mapped[pattern.oldId] = merged;
    }

    // The grid keeps the copied size, with a null entry for each cell that has no pattern to show.
    PatternInstanceGrid grid(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        grid[size_t(r)].resize(size_t(columns));
        for (int32_t c = 0; c < columns; ++c) {
            const auto& [id, length] = cells[size_t(r) * size_t(columns) + size_t(c)];
            const auto found = id >= 0 && length > 0 ? mapped.find(id) : mapped.end();
            if (found == mapped.end())
                continue;
            auto instance = std::make_unique<PatternInstance>();
            // The bar counts from the first copied column, not from the start of the song.
            instance->Bar = c;
            instance->Len = length;
            instance->Pattern = found->second;
            grid[size_t(r)][size_t(c)] = std::move(instance);
        }
    }
    timeSignatures = std::move(signatures);
    return grid;
}

} // namespace ostra
