/*
 * Keeps a note's fields within their limits, resolves its per-note parameters and converts between
 * pitches and names. A lookup takes the note's own value first and then the channel's default, and
 * a curve counts only where the note also has its own value. Both optional lists are searched
 * linearly by parameter id. Serialize fills the fields directly, bypassing the setters, and so
 * clamps them after a read.
 */
#include "model/song/Note.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "model/base/Fnv.h"
#include "model/base/HashName.h"
#include "model/song/InstrumentChannel.h"
#include "model/project/ProjectBuffer.h"
#include "platform/Utils.h"

namespace ostra {

// Indexed by pitch modulo 12. Spellings are upper case with sharps only, so flats do not parse.
const std::array<const char*, 12> Note::NoteNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                  "F#", "G",  "G#", "A",  "A#", "B"};

namespace {

constexpr HashName kPerNoteGeneratorGroup{"PerNoteGeneratorGroup"};

float ChannelDefault(const InstrumentChannel* channel, int32_t paramId)
{
    return channel ? channel->GetPerNoteDefaultParameterValue(paramId) : 0.0f;
}

} // namespace

void Note::SetValue(int32_t value)
{
    // Clamping comes before the narrowing cast: 300 becomes 119, whereas a bare cast to uint8_t
    // would wrap it to 44.
    value_ = uint8_t(std::clamp(value, MinValue, MaxValue));
}

void Note::SetDuration(int32_t duration)
{
    duration_ = uint16_t(std::clamp(duration, 0, MaxDuration));
    // A release must fall inside the note. Shortening from 96 to 48 ticks keeps a release at 40
    // but turns one at 60 off.
    if (manualRelease_ >= duration_)
        manualRelease_ = 0;
    if (paramCurves_)
        for (auto& curve : *paramCurves_)
            curve.AdjustToNoteDuration(duration_);
}

void Note::SetManualRelease(int32_t release)
{
    // The zero case is split off because std::clamp with an upper bound of -1 below its lower
    // bound is undefined. At duration 96, a release of 200 becomes 95.
    manualRelease_ = duration_ == 0 ? 0 : uint16_t(std::clamp(release, 0, int32_t(duration_) - 1));
}

void Note::SetSlideExtension(int32_t ticks)
{
    slideExtension_ = uint16_t(std::clamp(ticks, 0, MaxDuration));
}

void Note::SetIsSlideNote(bool slide)
{
    // A slide needs a target pitch, which SetSlideNoteTarget supplies, so turning it on changes
    // nothing here.
    if (slide)
        return;
    slide_ = NoSlideNote;
    slideExtension_ = 0;
    slideMode_ = 0;
}

int32_t Note::GeneratorGroup() const
{
    // Passing no channel means a note without its own value is in group 0. The fraction is
    // dropped, so 2.9 gives 2.
    return int32_t(std::trunc(GetParameterValue(int32_t(kPerNoteGeneratorGroup.hash), nullptr)));
}

const NoteParameterValue* Note::FindValue(int32_t paramId) const
{
    if (!paramValues_)
        return nullptr;
    for (const auto& value : *paramValues_)
        if (value.ParamId == paramId)
            return &value;
    return nullptr;
}

const NoteParameterCurve* Note::FindCurve(int32_t paramId) const
{
    if (!paramCurves_)
        return nullptr;
    for (const auto& curve : *paramCurves_)
        if (curve.ParamId == paramId)
            return &curve;
    return nullptr;
}

void Note::SetParameterValue(int32_t paramId, const ParameterValue& value)
{
    if (!paramValues_)
        paramValues_.emplace();
    // Overwriting a match keeps one entry per parameter id; FindValue would never reach a second
    // one.
    for (auto& entry : *paramValues_) {
        if (entry.ParamId == paramId) {
            entry.Value = value.Float();
            return;
        }
    }
    paramValues_->emplace_back(paramId, value.Float());
}

void Note::ClearAllParameterValues()
{
    paramValues_.reset();
    paramCurves_.reset();
}

void Note::ClearUnusedValues(const std::set<int32_t>& usedParamIds)
{
    const auto unused = [&usedParamIds](const auto& entry) { return usedParamIds.count(entry.ParamId) == 0; };
    if (paramValues_) {
        std::erase_if(*paramValues_, unused);
        // An emptied list goes back to none, the form that the accessors promise.
        if (paramValues_->empty())
            paramValues_.reset();
    }
    if (paramCurves_) {
        std::erase_if(*paramCurves_, unused);
        if (paramCurves_->empty())
            paramCurves_.reset();
    }
}

void Note::ClearParameterCurve(int32_t paramId)
{
    if (paramCurves_)
        std::erase_if(*paramCurves_, [paramId](const NoteParameterCurve& c) { return c.ParamId == paramId; });
}

float Note::GetParameterValue(int32_t paramId, const InstrumentChannel* channel) const
{
    const NoteParameterValue* value = FindValue(paramId);
    return value ? value->Value : ChannelDefault(channel, paramId);
}

NoteParameterCurve* Note::GetParameterCurve(int32_t paramId, bool create, const InstrumentChannel* channel)
{
    if (!paramCurves_) {
        if (!create)
            return nullptr;
        paramCurves_.emplace();
        if (!paramValues_)
            paramValues_.emplace();
    }
    if (const NoteParameterCurve* existing = FindCurve(paramId))
        return const_cast<NoteParameterCurve*>(existing);
    if (!create)
        return nullptr;
    // Read before the curve is added; it becomes both the first vertex and, if needed, the note's
    // own value.
    const float value = GetParameterValue(paramId, channel);
    NoteParameterCurve curve(paramId);
    // A single vertex at the note's end with the current value makes a flat curve, so creating it
    // does not change the sound.
    curve.Vertices.push_back({duration_, value});
    paramCurves_->push_back(std::move(curve));
    // GetParameterValueWithCurve ignores a curve when the note has no value of its own, so the
    // inherited default is stored as one.
    if (!FindValue(paramId)) {
        if (!paramValues_)
            paramValues_.emplace();
        paramValues_->emplace_back(paramId, value);
    }
    return &paramCurves_->back();
}

// The note's own value acts as an implied vertex at offset 0. With value 10 and one vertex of 50
// at tick 96, tick 24 gives 0.75 * 10 + 0.25 * 50 = 20 when interpolated and 10 when not; from
// tick 96 on the result is 50.
float Note::GetParameterValueWithCurve(float tickOffset, int32_t paramId, const InstrumentChannel* channel) const
{
    const NoteParameterValue* own = FindValue(paramId);
    if (!own)
        return ChannelDefault(channel, paramId);
    const float base = own->Value;
    const NoteParameterCurve* curve = FindCurve(paramId);
    if (!curve || curve->Vertices.empty())
        return base;
    bool found = false;
    const auto& vertices = curve->Vertices;
    // Needs the vertices in ascending tick order. A miss is taken as the index of the last vertex
    // before tickOffset, or -1 when there is none.
    const int index = Utils::BinarySearch(
        vertices,
        [tickOffset](const NoteParameterVertex& v) {
            return float(v.TickOffset) < tickOffset ? -1 : (float(v.TickOffset) > tickOffset ? 1 : 0);
        },
        found);
    if (found)
        return vertices[size_t(index)].Value;
    const float fromOffset = index >= 0 ? float(vertices[size_t(index)].TickOffset) : 0.0f;
    const float fromValue = index >= 0 ? vertices[size_t(index)].Value : base;
    // Past the last vertex its value is held; this check also guards the access to the next vertex
    // below.
    if (size_t(index + 1) >= vertices.size())
        return vertices.back().Value;
    const NoteParameterVertex& next = vertices[size_t(index + 1)];
    if (!curve->Interpolated)
        return fromValue;
    const float ratio = (tickOffset - fromOffset) / (float(next.TickOffset) - fromOffset);
    return (1.0f - ratio) * fromValue + ratio * next.Value;
}

// Shifts the whole curve by the change in the note's value. Going from 40 to 50 with a maximum of
// 100 moves vertices 60 and 95 to 70 and 100. Vertices that hit a limit lose their distance to the
// others, so shifting back does not restore them.
void Note::ApplyDeltaToCurve(int32_t paramId, float newValue, float min, float max)
{
    if (min > max)
        throw std::invalid_argument("curve range minimum above maximum");
    NoteParameterCurve* curve = paramCurves_ ? const_cast<NoteParameterCurve*>(FindCurve(paramId)) : nullptr;
    if (!curve)
        return;
    // Measured against the value still stored, so call this before SetParameterValue; afterwards
    // the delta would be 0.
    const float delta = newValue - GetParameterValue(paramId, nullptr);
    for (auto& vertex : curve->Vertices)
        vertex.Value = std::clamp(vertex.Value + delta, min, max);
}

void Note::CleanupUselessCurves(const InstrumentChannel* channel)
{
    if (!paramCurves_)
        return;
    // Walks backwards so that an erase does not move entries still to be visited.
    for (size_t i = paramCurves_->size(); i-- > 0;) {
        const NoteParameterCurve& curve = (*paramCurves_)[i];
        if (curve.IsUseless(GetParameterValue(curve.ParamId, channel)))
            paramCurves_->erase(paramCurves_->begin() + std::ptrdiff_t(i));
    }
    if (paramCurves_->empty())
        paramCurves_.reset();
}

// Covers pitch, start and duration only: notes that differ just in flags, slide or parameter
// values hash alike.
int32_t Note::GetMinimalHash() const
{
    uint32_t hash = uint32_t(value_) ^ 0x50c5d1fu;
    hash = fnv::FNV32(tick_, hash);
    hash = fnv::FNV32(int32_t(duration_), hash);
    return int32_t(hash);
}

void Note::ClampStoredValues()
{
    value_ = uint8_t(std::clamp(int32_t(value_), MinValue, MaxValue));
    duration_ = uint16_t(std::min(int32_t(duration_), MaxDuration));
    slideExtension_ = uint16_t(std::min(int32_t(slideExtension_), MaxDuration));
    // Must follow the duration clamp, since the limit is the final duration.
    if (manualRelease_ >= duration_)
        manualRelease_ = 0;
    // The no-slide marker 255 lies outside the pitch range; clamping it would give 119 and turn
    // the note into a slide.
    if (slide_ != NoSlideNote)
        slide_ = uint8_t(std::clamp(int32_t(slide_), MinValue, MaxValue));
}

namespace {

template <typename T>
void SerializeOptionalList(ProjectBuffer& buffer, std::optional<std::vector<T>>& list)
{
    // The list is moved out and back, so writing leaves the note's content intact, while none and
    // empty look the same in the data.
    std::vector<T> elements = list ? std::move(*list) : std::vector<T>();
    buffer.InitializeList(elements, [&](T& element) { element.Serialize(buffer); });
    if (elements.empty())
        list.reset();
    else
        list = std::move(elements);
}

} // namespace

void Note::Serialize(ProjectBuffer& buffer, const InstrumentChannel* channel)
{
    buffer.Serialize(value_);
    buffer.Serialize(tick_);
    buffer.Serialize(duration_);
    if (!HasFlag(buffer.Flags(), ProjectBufferFlags::SkipAdvancedNoteParams)) {
        // The tag is an editing mark: only undo snapshots keep it.
        const uint8_t mask = buffer.IsForUndoRedo() ? 0xFF : 0x7F;
        // Works on a copy so that saving does not untag the live note: flags 0x81 are stored as
        // 0x01. The mask is applied again on reading, which drops a tag found in stored data.
        uint8_t flags = uint8_t(flags_ & mask);
        buffer.Serialize(flags);
        flags_ = buffer.IsReading() ? uint8_t(flags & mask) : flags_;
        buffer.Serialize(slide_);
        buffer.Serialize(slideMode_);
        buffer.Serialize(slideExtension_);
        buffer.Serialize(manualRelease_);
        SerializeOptionalList(buffer, paramValues_);
        // Saving also removes these curves from the note in memory. Without a channel the
        // inherited defaults are unknown, so nothing is pruned.
        if (buffer.IsWriting() && buffer.IsForStorage() && channel)
            CleanupUselessCurves(channel);
        SerializeOptionalList(buffer, paramCurves_);
    }
    if (buffer.IsReading())
        ClampStoredValues();
}

std::string Note::GetFriendlyName(int32_t value)
{
    // Adding 12 before the second modulo keeps the index non-negative. For 69 the index is 9 and
    // the octave 57 / 12 = 4, giving "A4".
    return std::string(NoteNames[size_t(((value % 12) + 12) % 12)]) + std::to_string((value - 12) / 12);
}

// Accepts either letter case: "c#4" gives 1 + 48 + 12 = 61. A text that does not parse leaves
// value at -1, but "C9" returns false with value at 120, so test the result and not the value.
bool Note::TryParseFromFriendlyName(const std::string& text, int32_t& value)
{
    value = -1;
    if (text.size() != 2 && text.size() != 3)
        return false;
    const char octaveChar = text.back();
    if (!std::isdigit(static_cast<unsigned char>(octaveChar)))
        return false;
    std::string name = text.substr(0, text.size() - 1);
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (size_t i = 0; i < NoteNames.size(); ++i) {
        if (name == NoteNames[i]) {
            value = int32_t(i) + 12 * (octaveChar - '0') + 12;
            return IsValidNoteValue(value);
        }
    }
    return false;
}

// Unlike TryParseFromFriendlyName, this is case-sensitive and does not check the pitch range: "c4"
// throws, while "C9" returns 120.
int32_t Note::FromFriendlyName(const std::string& text)
{
    if (text.size() < 2 || !std::isdigit(static_cast<unsigned char>(text.back())))
        throw std::invalid_argument("not a note name: " + text);
    const std::string name = text.substr(0, text.size() - 1);
    for (size_t i = 0; i < NoteNames.size(); ++i)
        if (name == NoteNames[i])
            return int32_t(i) + (text.back() - '0') * 12 + 12;
    throw std::invalid_argument("not a note name: " + text);
}

int32_t Note::GetOctaveForNoteValue(int32_t value)
{
    // Pitches outside the range still give an octave from 0 to 9; 60 gives 4.
    return std::clamp((value - 12) / 12, 0, 9);
}

} // namespace ostra
