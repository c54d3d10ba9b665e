#pragma once
// The one interface through which every model object is saved, loaded and
// hashed. A class's Serialize passes each field here in a fixed order; the
// buffer decides whether that writes the bytes, reads them back or folds
// them into a hash, so a reader consumes exactly what the writer produced.
//
// Encoding: little-endian, no padding, no type tags. Strings are an int32
// byte count (-1 for empty) and UTF-16LE bytes; arrays an int32 count (-1
// for a missing one) and their elements; references the int32 id (-1 none).
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "model/base/Color.h"
#include "model/base/CorruptedDataError.h"
#include "model/base/Guid.h"
#include "model/base/HashName.h"
#include "model/base/PointF.h"
#include "model/project/ProjectBufferFlags.h"
#include "platform/Rational.h"

static_assert(std::endian::native == std::endian::little, "the stored formats are little-endian");

namespace ostra {

class Project;
class Song;
class Channel;
class IParameterController;
class Track;
class AutomationTrack;
class PianoRollTrack;
class Pattern;
class Instrument;
class Sample;
class SampleMap;
class Generator;
class Envelope;
class WaveTable;
class WaveTableSet;
class Blob;

class ProjectBuffer {
public:
    static constexpr int32_t CurrentVersion = 20;

    explicit ProjectBuffer(ProjectBufferFlags flags) : flags_(flags) {}
    virtual ~ProjectBuffer() = default;
    ProjectBuffer(const ProjectBuffer&) = delete;
    ProjectBuffer& operator=(const ProjectBuffer&) = delete;

    // Fixed-size values. An integer flagged as an id is remapped when read
    // into a copy and left out of hashes.
    void Serialize(bool& value);
    void Serialize(uint8_t& value) { Fixed(value, true); }
    void Serialize(int8_t& value) { Fixed(value, true); }
    void Serialize(int16_t& value) { Fixed(value, true); }
    void Serialize(uint16_t& value) { Fixed(value, true); }
    void Serialize(int32_t& value, bool isId = false);
    void Serialize(int64_t& value) { Fixed(value, true); }
    void Serialize(uint32_t& value) { Fixed(value, true); }
    void Serialize(uint64_t& value) { Fixed(value, true); }
    void Serialize(float& value) { Fixed(value, true); }
    void Serialize(Color& color, bool forceThemeColor = false);
    void Serialize(PointF& point);
    // A stored zero denominator fails the load.
    void Serialize(Rational& value);
    void Serialize(std::string& text);
    void Serialize(HashName& name) { Fixed(name.hash, true); }
    void Serialize(Guid& guid);

    template <typename E>
        requires std::is_enum_v<E>
    void Serialize(E& value)
    {
        auto v = static_cast<int32_t>(value);
        Fixed(v, true);
        value = static_cast<E>(v);
    }

    // Arrays. A byte array has no missing form; the others may be missing
    // (std::nullopt). The plain vector forms read a missing array as empty.
    void Serialize(std::vector<uint8_t>& bytes);
    void Serialize(std::optional<std::vector<int16_t>>& values) { Array(values); }
    void Serialize(std::optional<std::vector<int32_t>>& values) { Array(values); }
    void Serialize(std::optional<std::vector<uint64_t>>& values) { Array(values); }
    void Serialize(std::optional<std::vector<float>>& values) { Array(values); }
    void Serialize(std::optional<std::vector<bool>>& values);
    void Serialize(std::optional<std::vector<HashName>>& values);
    void Serialize(std::vector<int16_t>& values) { PresentArray(values); }
    void Serialize(std::vector<int32_t>& values) { PresentArray(values); }
    void Serialize(std::vector<uint64_t>& values) { PresentArray(values); }
    void Serialize(std::vector<float>& values) { PresentArray(values); }

    // References, written as ids and resolved in the target project when read.
    void Serialize(Song*& ref);
    void Serialize(Channel*& ref);
    void Serialize(IParameterController*& ref);
    void Serialize(Track*& ref);
    void Serialize(AutomationTrack*& ref);
    void Serialize(PianoRollTrack*& ref);
    void Serialize(Pattern*& ref);
    void Serialize(Instrument*& ref);
    void Serialize(Sample*& ref);
    void Serialize(SampleMap*& ref);
    void Serialize(Generator*& ref);
    void Serialize(Envelope*& ref);
    void Serialize(WaveTable*& ref);
    void Serialize(WaveTableSet*& ref);

    // Blobs never change once built, so undo snapshots share them.
    virtual void Serialize(std::shared_ptr<const Blob>& blob) = 0;

    // Lists: the count, then each element through `serializeElement`. A
    // reader empties the list and makes each element (a new default object)
    // just before its body is read, so what it builds follows what the bytes
    // really hold, whatever count they claim.
    template <typename T, typename SerializeElement>
    void InitializeList(std::vector<std::unique_ptr<T>>& list, SerializeElement&& serializeElement)
    {
        const int32_t count = ListCount(static_cast<int32_t>(list.size()), 1);
        if (!IsReading()) {
            for (auto& element : list)
                serializeElement(*element);
            return;
        }
        list.clear();
        for (int32_t i = 0; i < count; ++i) {
            list.push_back(std::make_unique<T>());
            serializeElement(*list.back());
        }
    }

    // Lists of values (ids, mappings, vertices), read the same way.
    template <typename T, typename SerializeElement>
    void InitializeList(std::vector<T>& list, SerializeElement&& serializeElement)
    {
        const int32_t count = ListCount(static_cast<int32_t>(list.size()), 1);
        if (!IsReading()) {
            for (auto& element : list)
                serializeElement(element);
            return;
        }
        list.clear();
        for (int32_t i = 0; i < count; ++i) {
            list.emplace_back();
            serializeElement(list.back());
        }
    }

    // Lists of objects of several classes: the count and one kind hash per
    // element, then the bodies. Each element is made from its kind just
    // before its body is read; a kind without a class aborts the load.
    template <typename T, typename SerializeElement>
    void InitializeList(std::vector<std::unique_ptr<T>>& list, const std::function<HashName(const T&)>& getType,
                        const std::function<std::unique_ptr<T>(HashName)>& getTypeToCreate,
                        SerializeElement&& serializeElement)
    {
        const int32_t count = ListCount(static_cast<int32_t>(list.size()), sizeof(int32_t));
        if (!IsReading()) {
            for (const auto& element : list) {
                HashName type = getType(*element);
                Serialize(type);
            }
            for (auto& element : list)
                serializeElement(*element);
            return;
        }
        // Four stored bytes per kind, so this follows the input's size.
        std::vector<HashName> types(static_cast<size_t>(count));
        for (HashName& type : types)
            Serialize(type);
        list.clear();
        for (const HashName type : types) {
            auto element = getTypeToCreate(type);
            if (!element)
                throw CorruptedDataError("unknown object kind " + type.ToString());
            list.push_back(std::move(element));
            serializeElement(*list.back());
        }
    }

    // An object the reader must first create with its default constructor.
    template <typename T>
    void CreateAndSerialize(std::unique_ptr<T>& object)
    {
        if (IsReading())
            object = std::make_unique<T>();
        object->Serialize(*this);
    }

    // A section the reader may skip: an int32 byte length, then the body.
    // Returns whether the body is to be serialized. Sections do not nest.
    virtual bool BeginOptionalSection(bool read) = 0;
    virtual void EndOptionalSection() = 0;

    // When reading, fails the load unless `bytes` more bytes remain; lets a
    // reader check a stored count before it sizes anything by it.
    void EnsureReadable(int64_t bytes)
    {
        if (IsReading())
            EnsureAvailable(bytes);
    }

    virtual bool IsReading() const = 0;
    bool IsWriting() const { return !IsReading(); }
    virtual bool IsForHash() const { return false; }
    bool IsForUndoRedo() const { return !IsForHash() && HasFlag(flags_, ProjectBufferFlags::UndoRedo); }
    bool IsForClipboard() const { return !IsForHash() && HasFlag(flags_, ProjectBufferFlags::Clipboard); }
    bool IsReadingFromClipboard() const { return IsReading() && IsForClipboard(); }
    bool IsForStorage() const { return !IsForHash() && !IsForUndoRedo() && !IsForClipboard(); }
    virtual int32_t Version() const { return CurrentVersion; }
    ProjectBufferFlags Flags() const { return flags_; }
    virtual ostra::Project* Project() const { return nullptr; }

protected:
    // Moves `size` bytes between the value and the buffer; `fold` tells a
    // hash buffer whether the value takes part in the hash.
    virtual void Bytes(void* data, size_t size, bool fold) = 0;
    // A reader checks that `bytes` more bytes can still be read.
    virtual void EnsureAvailable(int64_t /*bytes*/) {}
    virtual int32_t RemapReadId(int32_t id) const { return id; }
    virtual bool ResolvesReferences() const { return false; }

    void ResetFlags(ProjectBufferFlags flags) { flags_ = flags; }

private:
    template <typename T>
    void Fixed(T& value, bool fold)
    {
        Bytes(&value, sizeof value, fold);
    }

    // Writes or reads an array count; a read count is checked against what
    // remains, so a damaged count cannot make the reader allocate or run
    // past the end.
    int32_t ArrayCount(int32_t count, size_t elementSize, bool fold);
    int32_t ListCount(int32_t count, size_t minElementSize);

    template <typename T>
    void Array(std::optional<std::vector<T>>& values)
    {
        int32_t count = values ? static_cast<int32_t>(values->size()) : -1;
        count = ArrayCount(count, sizeof(T), true);
        if (IsReading()) {
            if (count < 0) {
                values.reset();
                return;
            }
            if (!values)
                values.emplace();
            // An array of the right length is filled in place.
            if (values->size() != size_t(count))
                *values = std::vector<T>(size_t(count));
        }
        if (count > 0)
            Bytes(values->data(), sizeof(T) * count, true);
    }

    template <typename T>
    void PresentArray(std::vector<T>& values)
    {
        int32_t count = ArrayCount(static_cast<int32_t>(values.size()), sizeof(T), true);
        if (IsReading())
            values.resize(count < 0 ? 0 : size_t(count));
        if (count > 0)
            Bytes(values.data(), sizeof(T) * count, true);
    }

    template <typename T, typename Find>
    void Reference(T*& ref, Find find);

    ProjectBufferFlags flags_;
};

} // namespace ostra
