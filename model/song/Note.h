#pragma once
// A piano-roll note: start and length in ticks (relative to its pattern),
// pitch, flags, slide, manual release, and the per-note values and curves by
// which it overrides parameters that its instrument channel lists as
// per-note parameters.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/song/NoteParameterCurve.h"
#include "model/parameters/ParameterValue.h"

namespace ostra {

class InstrumentChannel;
class ProjectBuffer;

class Note {
public:
    static constexpr int32_t A4 = 69;
    static constexpr int32_t C4 = 60;
    static constexpr int32_t C6 = 84;
    static constexpr int32_t MinValue = 12;
    static constexpr int32_t MaxValue = 119;
    static constexpr int32_t NumNotes = 108;
    static constexpr int32_t NoSlideNote = 255;
    static constexpr int32_t MaxDuration = 6144;
    static constexpr int32_t DefaultVelocity = 100;
    static constexpr int32_t DefaultRelease = 64;
    static constexpr uint8_t FlagsNone = 0;
    static constexpr uint8_t FlagsNoAttack = 1;
    static constexpr uint8_t FlagsArpeggio = 2;
    static constexpr uint8_t FlagsTagged = 128;
    static constexpr uint8_t SlideModeLinearNote = 0;
    static constexpr uint8_t SlideModeLinearFreq = 1;
    static constexpr uint8_t SlideModeLinearPeriod = 2;
    static const std::array<const char*, 12> NoteNames;

    Note() = default;
    // Stored unchecked, as given.
    Note(int32_t value, int32_t tick, int32_t duration)
        : value_(uint8_t(value)), duration_(uint16_t(duration)), tick_(tick)
    {
    }

    int32_t Value() const { return value_; }
    void SetValue(int32_t value);
    int32_t Duration() const { return duration_; }
    void SetDuration(int32_t duration);
    int32_t Tick() const { return tick_; }
    void SetTick(int32_t tick) { tick_ = tick; }
    int32_t TickEnd() const { return tick_ + duration_; }
    int32_t ManualRelease() const { return manualRelease_; }
    // On a note of duration 0 no offset fits: the release stays off.
    void SetManualRelease(int32_t release);
    bool HasManualRelease() const { return manualRelease_ != 0; }
    int32_t SlideExtension() const { return slideExtension_; }
    void SetSlideExtension(int32_t ticks);
    int32_t SlideNoteTarget() const { return slide_; }
    void SetSlideNoteTarget(int32_t value) { slide_ = uint8_t(value); }
    int32_t SlideNoteMode() const { return slideMode_; }
    void SetSlideNoteMode(int32_t mode) { slideMode_ = uint8_t(mode); }
    bool IsSlideNote() const { return slide_ != NoSlideNote && slide_ != value_; }
    void SetIsSlideNote(bool slide);
    uint8_t Flags() const { return flags_; }
    bool NoAttack() const { return (flags_ & FlagsNoAttack) != 0; }
    void SetNoAttack(bool on) { SetFlag(FlagsNoAttack, on); }
    bool Arpeggio() const { return (flags_ & FlagsArpeggio) != 0; }
    void SetArpeggio(bool on) { SetFlag(FlagsArpeggio, on); }
    bool Tagged() const { return (flags_ & FlagsTagged) != 0; }
    void Tag() { flags_ |= FlagsTagged; }
    void Untag() { flags_ &= uint8_t(~FlagsTagged); }
    int32_t Octave() const { return (value_ - 12) / 12; }
    int32_t SlideNoteOctave() const { return (slide_ - 12) / 12; }
    std::string FriendlyName() const { return GetFriendlyName(value_); }
    int32_t GeneratorGroup() const;

    // Per-note values and curves; a list that holds nothing is none.
    const std::optional<std::vector<NoteParameterValue>>& ParameterValues() const { return paramValues_; }
    const std::optional<std::vector<NoteParameterCurve>>& ParameterCurves() const { return paramCurves_; }
    void SetParameterValue(int32_t paramId, const ParameterValue& value);
    void ClearAllParameterValues();
    void ClearUnusedValues(const std::set<int32_t>& usedParamIds);
    void ClearParameterCurve(int32_t paramId);
    // The note's own value, else the channel's default, else 0.
    float GetParameterValue(int32_t paramId, const InstrumentChannel* channel) const;
    // The pointer stays valid until the curve list next changes.
    NoteParameterCurve* GetParameterCurve(int32_t paramId, bool create, const InstrumentChannel* channel);
    float GetParameterValueWithCurve(float tickOffset, int32_t paramId, const InstrumentChannel* channel) const;
    void ApplyDeltaToCurve(int32_t paramId, float newValue, float min, float max);
    void CleanupUselessCurves(const InstrumentChannel* channel);

    int32_t CompareTickAndValue(const Note& other) const { return CompareTickAndValue(other.tick_, other.value_); }
    int32_t CompareTickAndValue(int32_t tick, int32_t value) const
    {
        if (tick_ != tick)
            return tick_ < tick ? -1 : 1;
        return int32_t(value_) - value;
    }
    static int32_t TickAndValueComparer(const Note& a, const Note& b) { return a.CompareTickAndValue(b); }
    int32_t GetMinimalHash() const;

    // A full copy: values and curves are the copy's own, so editing one
    // never changes the other.
    std::unique_ptr<Note> Clone() const { return std::make_unique<Note>(*this); }

    void Serialize(ProjectBuffer& buffer) { Serialize(buffer, nullptr); }
    void Serialize(ProjectBuffer& buffer, const InstrumentChannel* channel);

    static std::string GetFriendlyName(int32_t value);
    static bool TryParseFromFriendlyName(const std::string& text, int32_t& value);
    // The strict parse; a text that does not parse throws.
    static int32_t FromFriendlyName(const std::string& text);
    static bool IsValidNoteValue(int32_t value) { return value >= MinValue && value <= MaxValue; }
    static int32_t GetOctaveForNoteValue(int32_t value);

private:
    void SetFlag(uint8_t flag, bool on) { flags_ = on ? uint8_t(flags_ | flag) : uint8_t(flags_ & ~flag); }
    const NoteParameterValue* FindValue(int32_t paramId) const;
    const NoteParameterCurve* FindCurve(int32_t paramId) const;
    // Values read from outside index pitch and length tables in the players.
    void ClampStoredValues();

    uint8_t value_ = 60;
    uint8_t flags_ = 0;
    uint8_t slide_ = NoSlideNote;
    uint8_t slideMode_ = 0;
    uint16_t slideExtension_ = 0;
    uint16_t manualRelease_ = 0;
    uint16_t duration_ = 96;
    int32_t tick_ = 0;
    std::optional<std::vector<NoteParameterValue>> paramValues_;
    std::optional<std::vector<NoteParameterCurve>> paramCurves_;
};

} // namespace ostra
