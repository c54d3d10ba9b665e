#pragma once
// How one per-note parameter moves during a note: an implicit first point at
// offset 0 with the note's value, then vertices sorted by tick offset, the
// last sitting at the note's end. Interpolated curves are linear between
// points; the others hold each point until the next.
#include <cstdint>
#include <string>
#include <vector>

namespace ostra {

class ProjectBuffer;

struct NoteParameterVertex {
    uint16_t TickOffset = 0;
    float Value = 0.0f;

    std::string ToString() const;
};

struct NoteParameterValue {
    int32_t ParamId = 0;
    float Value = 0.0f;

    NoteParameterValue() = default;
    NoteParameterValue(int32_t id, float value) : ParamId(id), Value(value) {}
    void Serialize(ProjectBuffer& buffer);
    std::string ToString() const;
};

class NoteParameterCurve {
public:
    int32_t ParamId = 0;
    bool Interpolated = true;
    std::vector<NoteParameterVertex> Vertices;

    NoteParameterCurve() = default;
    explicit NoteParameterCurve(int32_t paramId) : ParamId(paramId) {}

    // True when no vertex leaves the running value that starts at `value`.
    bool IsUseless(float value) const;
    // Moves the last vertex to the new end and drops those beyond it.
    void AdjustToNoteDuration(int32_t duration);
    void Serialize(ProjectBuffer& buffer);
};

} // namespace ostra
