/*
 * Breaks strings, arrays, fractions and object references down into calls of the virtual Bytes,
 * and the derived buffer decides which way the bytes travel. One body serves both directions: on a
 * write the locals carry the values out, on a read Bytes fills them and the code after the
 * IsReading test stores them back. Array and list counts go through ArrayCount and ListCount,
 * which check a stored count before memory is sized by it, and pointers go through Reference,
 * which trades them for ids. The order of the Bytes calls is the stored layout, so changing it
 * makes existing data read wrongly.
 */
#include "model/project/ProjectBuffer.h"

#include "model/song/AutomationTrack.h"
#include "model/song/Channel.h"
#include "model/envelopes/Envelope.h"
#include "model/instruments/Generator.h"
#include "model/parameters/IParameterController.h"
#include "model/instruments/Instrument.h"
#include "model/base/Palette.h"
#include "model/song/Pattern.h"
#include "model/song/PianoRollTrack.h"
#include "model/project/Project.h"
#include "model/samples/Sample.h"
#include "model/samples/SampleMap.h"
#include "model/song/Song.h"
#include "model/song/Track.h"
#include "model/base/Utf16.h"
#include "model/samples/WaveTable.h"
#include "model/samples/WaveTableSet.h"

namespace ostra {

void ProjectBuffer::Serialize(bool& value)
{
    // The uint8_t fixes the stored size at one byte whatever sizeof(bool) is. It also lets a
    // stored 7 read back as true, where copying that byte straight into a bool would be undefined.
    uint8_t byte = value ? 1 : 0;
    Bytes(&byte, 1, true);
    value = byte != 0;
}

void ProjectBuffer::Serialize(int32_t& value, bool isId)
{
    Bytes(&value, sizeof value, !isId);
    if (isId && IsReading())
        value = RemapReadId(value);
}

void ProjectBuffer::Serialize(Color& color, bool forceThemeColor)
{
    int32_t argb = color.ToArgb();
    Bytes(&argb, sizeof argb, false);
    if (!IsReading())
        return;
    color = Color::FromArgb(argb);
    // Undo has to bring back the exact colour, so only other kinds of read snap to the palette.
    if (forceThemeColor && !IsForUndoRedo())
        color = Palette::GetClosestMatchingColor(color);
}

void ProjectBuffer::Serialize(PointF& point)
{
    Serialize(point.x);
    Serialize(point.y);
}

void ProjectBuffer::Serialize(Rational& value)
{
    int32_t numerator = value.Numerator;
    int32_t denominator = value.Denominator;
    Serialize(numerator);
    Serialize(denominator);
    if (!IsReading())
        return;
    // Both numbers are read before value is touched, so a rejected fraction leaves the old one in
    // place.
    const std::optional<Rational> stored = Rational::FromStored(numerator, denominator);
    if (!stored)
        throw CorruptedDataError("fraction with a zero denominator");
    value = *stored;
}

void ProjectBuffer::Serialize(std::string& text)
{
    if (IsForHash())
        return;
    if (!IsReading()) {
        std::vector<uint8_t> bytes;
        AppendUtf16LE(text, bytes);
        // The count is in bytes, not characters: "Hi" stores 4 and then four bytes, while an empty
        // string stores -1 and nothing after it.
        int32_t count = bytes.empty() ? -1 : static_cast<int32_t>(bytes.size());
        Bytes(&count, sizeof count, false);
        if (!bytes.empty())
            Bytes(bytes.data(), bytes.size(), false);
        return;
    }
    int32_t count = -1;
    Bytes(&count, sizeof count, false);
    if (count <= 0) {
        text.clear();
        return;
    }
    // Comes before the allocation, so a damaged count of two billion fails the check instead of
    // requesting that much memory.
    EnsureAvailable(count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    Bytes(bytes.data(), bytes.size(), false);
    text = DecodeUtf16LE(bytes);
}

void ProjectBuffer::Serialize(Guid& guid)
{
    // Field by field, so that padding inside the struct could never become part of the stored
    // layout.
    Bytes(&guid.data1, 4, false);
    Bytes(&guid.data2, 2, false);
    Bytes(&guid.data3, 2, false);
    Bytes(guid.data4.data(), guid.data4.size(), false);
}

void ProjectBuffer::Serialize(std::vector<uint8_t>& bytes)
{
    int32_t count = ArrayCount(static_cast<int32_t>(bytes.size()), 1, true);
    if (IsReading()) {
        // A writer passes size(), which is 0 for an empty array, so -1 has no meaning here and is
        // rejected rather than read as missing.
        if (count < 0)
            throw CorruptedDataError("negative byte array length");
        bytes.resize(size_t(count));
    }
    if (!bytes.empty())
        Bytes(bytes.data(), bytes.size(), true);
}

void ProjectBuffer::Serialize(std::optional<std::vector<bool>>& values)
{
    int32_t count = values ? static_cast<int32_t>(values->size()) : -1;
    count = ArrayCount(count, 1, true);
    if (IsReading()) {
        if (count < 0) {
            values.reset();
            return;
        }
        values.emplace(size_t(count));
    }
    for (int32_t i = 0; i < count; ++i) {
        // std::vector<bool> may pack its elements as bits and has no data() to hand to Bytes, so
        // each one travels through a real bool and takes a whole byte.
        bool element = (*values)[i];
        Serialize(element);
        (*values)[i] = element;
    }
}

void ProjectBuffer::Serialize(std::optional<std::vector<HashName>>& values)
{
    int32_t count = values ? static_cast<int32_t>(values->size()) : -1;
    count = ArrayCount(count, sizeof(int32_t), true);
    if (IsReading()) {
        if (count < 0) {
            values.reset();
            return;
        }
        // The loop below indexes up to count, so the vector must have exactly that length. One
        // that already does is kept and overwritten in place.
        if (!values || values->size() != size_t(count))
            values.emplace(size_t(count));
    }
    for (int32_t i = 0; i < count; ++i)
        Serialize((*values)[i]);
}

// A negative count is returned unchecked, because callers differ on it: the optional arrays take
// it as missing, the byte array throws.
int32_t ProjectBuffer::ArrayCount(int32_t count, size_t elementSize, bool fold)
{
    Bytes(&count, sizeof count, fold);
    // Widened before multiplying: 1,000,000,000 elements of 4 bytes make 4,000,000,000, which
    // overflows an int32_t.
    if (IsReading() && count > 0)
        EnsureAvailable(int64_t(count) * int64_t(elementSize));
    return count;
}

int32_t ProjectBuffer::ListCount(int32_t count, size_t minElementSize)
{
    // The length of a list stays out of the hash; only what its elements fold in counts.
    if (IsForHash())
        return count;
    Bytes(&count, sizeof count, false);
    if (IsReading()) {
        if (count < 0)
            throw CorruptedDataError("negative list count");
        // Every element writes at least one byte, so a count larger than
        // what remains cannot be real.
        EnsureAvailable(int64_t(count) * int64_t(minElementSize));
    }
    return count;
}

// Can be defined here rather than in the header because the overloads below are its only users. It
// calls Id(), so each T must be a complete type, which the includes above provide.
template <typename T, typename Find>
void ProjectBuffer::Reference(T*& ref, Find find)
{
    if (IsForHash())
        return;
    int32_t id = ref ? ref->Id() : -1;
    Bytes(&id, sizeof id, false);
    if (!IsReading())
        return;
    id = RemapReadId(id);
    // Inside this class the plain name Project means the member function, so the type needs its
    // namespace.
    ostra::Project* project = Project();
    // The lookup happens at once, so the result depends on what the project holds at this point of
    // the load. Without a project the id is still consumed, which keeps the following fields
    // aligned, and the reference becomes null.
    ref = (id == -1 || !project) ? nullptr : find(*project, id);
}

void ProjectBuffer::Serialize(Song*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindSong(id); });
}

void ProjectBuffer::Serialize(Channel*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindChannel(id); });
}

void ProjectBuffer::Serialize(IParameterController*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindParameterController(id); });
}

void ProjectBuffer::Serialize(Track*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindTrack(id); });
}

void ProjectBuffer::Serialize(AutomationTrack*& ref)
{
    // An id that belongs to a track of another class gives null here, as does a null result from
    // FindTrack.
    Reference(ref, [](ostra::Project& p, int32_t id) { return dynamic_cast<AutomationTrack*>(p.FindTrack(id)); });
}

void ProjectBuffer::Serialize(PianoRollTrack*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return dynamic_cast<PianoRollTrack*>(p.FindTrack(id)); });
}

void ProjectBuffer::Serialize(Pattern*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindPattern(id); });
}

void ProjectBuffer::Serialize(Instrument*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindInstrument(id); });
}

void ProjectBuffer::Serialize(Sample*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindSample(id); });
}

void ProjectBuffer::Serialize(SampleMap*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindSampleMap(id); });
}

void ProjectBuffer::Serialize(Generator*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindGenerator(id); });
}

void ProjectBuffer::Serialize(Envelope*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindEnvelope(id); });
}

void ProjectBuffer::Serialize(WaveTable*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindWaveTable(id); });
}

void ProjectBuffer::Serialize(WaveTableSet*& ref)
{
    Reference(ref, [](ostra::Project& p, int32_t id) { return p.FindWaveTableSet(id); });
}

} // namespace ostra
