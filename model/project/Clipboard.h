#pragma once
// Copies model objects to the program's private clipboard and pastes them
// back, within one running program or between two. One blob at a time: a
// 16-byte kind GUID, an int32 sub-type (the object's kind hash where the
// kind matters, else 0) and a compression block of a clipboard-mode
// serialization. A paste first checks the GUID and sub-type; pasted objects
// that must not clash with existing ones get fresh ids through the load
// buffer's remap table.
//
// Pasted bytes come from outside the program: the blob's size is capped,
// every count is checked against what remains, and every pasted object's id
// and owner must come out as the paste intends, or the paste fails with a
// CorruptedDataError and leaves its target as it was.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "model/song/AutomationVertex.h"
#include "model/base/Guid.h"
#include "model/song/PatternInstance.h"
#include "model/song/TimeSignature.h"

namespace ostra {

class CurveEnvelopeBase;
class Effect;
class Envelope;
class Generator;
class Note;
class ParameterController;
class ParameterInfo;
class Project;
class Song;

// Rows (one per track of the song, in GetAllTracks order) of columns (one
// per copied bar); a cell holds the instance starting there, or none.
using PatternInstanceGrid = std::vector<std::vector<std::unique_ptr<PatternInstance>>>;
using PatternInstanceRefGrid = std::vector<std::vector<const PatternInstance*>>;

// Where the blob goes: the platform's private clipboard, unless a caller
// (a test, a tool) supplies another.
struct ClipboardStore {
    std::function<void(const std::vector<uint8_t>&)> set;
    std::function<std::optional<std::vector<uint8_t>>(size_t maximumSize)> get;
};

class Clipboard {
public:
    static constexpr size_t GuidSize = 16;
    static constexpr size_t GuidAndSubTypeSize = 20;
    // Far above any real copy; a larger blob or payload is refused.
    static constexpr size_t MaxBlobSize = size_t(64) << 20;
    static constexpr int64_t MaxPayloadSize = int64_t(256) << 20;

    static const Guid GuidGeneratorParams;
    static const Guid GuidEffectParams;
    static const Guid GuidPatterns;
    static const Guid GuidParamEnvelope;
    static const Guid GuidNotes;
    static const Guid GuidAutomationVertices;
    static const Guid GuidCurveEnvelope;
    static const Guid GuidSequenceEnvelopeValues;
    static const Guid GuidWavetableValues;

    // Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"; throws
    // std::invalid_argument for anything else.
    static Guid ParseGuid(const char* text);
    // The standard binary order: first field 32-bit, second and third
    // 16-bit, little-endian, then the last 8 bytes as written.
    static std::array<uint8_t, GuidSize> GuidBytes(const Guid& guid);

    // Returns the store used before.
    static ClipboardStore SetStore(ClipboardStore store);

    // Queries: they read only the first 20 bytes.
    static bool ContainsNotes();
    static bool ContainsAutomationVertices();
    static bool ContainsPatterns();
    static bool ContainsGeneratorParams(int32_t kindHash);
    static bool ContainsEffectParams(int32_t kindHash);
    static bool ContainsParamEnvelope(int32_t kindHash);
    static bool ContainsCurveEnvelope(int32_t kindHash);
    // The clipboard's bytes when they start with this GUID and sub-type.
    static std::optional<std::vector<uint8_t>> GetClipboardDataInternal(const Guid& guid, int32_t subType,
                                                                        size_t maximumSize);

    // Copies. Each replaces the private clipboard data.
    static void SavePatterns(const Song& song, const PatternInstanceRefGrid& instances,
                             const std::optional<std::vector<TimeSignature>>& timeSignatures);
    static void SaveGeneratorParams(Generator& generator);
    static void SaveEffectParams(Effect& effect);
    static void SaveCurveEnvelope(CurveEnvelopeBase& envelope);
    static void SaveParameterEnvelope(Envelope& envelope);
    static void SaveNotes(const std::vector<Note*>& notes);
    static void SaveAutomationVertices(const std::vector<AutomationVertex>& vertices);
    static void SaveSequenceEnvelopeValues(const std::optional<std::vector<float>>& values);
    static void SaveWavetableValues(const std::optional<std::vector<int16_t>>& values);
    static void Clear();

    // Pastes. Each gives nothing, false or leaves the target unchanged when
    // the clipboard holds no matching blob, and throws CorruptedDataError
    // when the blob is damaged.
    static PatternInstanceGrid LoadAndMergePatterns(Song& song,
                                                    std::optional<std::vector<TimeSignature>>& timeSignatures);
    static bool LoadGeneratorParams(Generator& generator);
    static bool LoadEffectParams(Effect& effect);
    static bool LoadCurveEnvelope(CurveEnvelopeBase& envelope);
    static bool LoadParameterEnvelope(ParameterController& controller, const ParameterInfo& description);
    static std::optional<std::vector<std::unique_ptr<Note>>> LoadNotes(Project* project);
    static std::optional<std::vector<AutomationVertex>> LoadAutomationVertices(Project* project);
    static std::optional<std::vector<float>> LoadSequenceEnvelopeValues();
    static std::optional<std::vector<int16_t>> LoadWavetableValues();

    // The blob of a payload, as copies place it.
    static std::vector<uint8_t> MakeBlob(const std::vector<uint8_t>& payload, const Guid& guid, int32_t subType);

private:
    static void CompressAndSetClipboardData(const std::vector<uint8_t>& payload, const Guid& guid,
                                            int32_t subType);
    // The decompressed payload of a matching blob.
    static std::optional<std::vector<uint8_t>> GetPayload(const Guid& guid, int32_t subType);
};

} // namespace ostra
