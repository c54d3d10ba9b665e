#pragma once
// The content that pattern instances place on a track: notes, automation
// vertices or (so far contentless) sample clips. Ticks inside a pattern are
// relative to its start, so a pattern sounds the same wherever it is placed.
#include <cstdint>
#include <string>

#include "model/base/Color.h"
#include "model/project/IProjectSerializable.h"
#include "model/project/ProjectBufferFlags.h"

namespace ostra {

class AutomationPattern;
class PianoRollPattern;
class ProjectBuffer;
class Track;

class Pattern : public IProjectSerializable {
public:
    Pattern() = default;
    Pattern(ostra::Track* track, int32_t id, int32_t nameIndex) : id_(id), nameIndex_(nameIndex), track_(track) {}
    ~Pattern() override = default;
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // A copy placed in the target track, or none when that track cannot take
    // another pattern (or the kind has no content to copy).
    virtual Pattern* Clone(ostra::Track& target) const = 0;
    virtual int32_t GetComparisonHash(bool minimal, ProjectBufferFlags flags) = 0;
    void Serialize(ProjectBuffer& buffer) override;
    virtual void ValidateIntegrity() const {}

    int32_t Id() const { return id_; }
    int32_t NameIndex() const { return nameIndex_; }
    void FixupNameIndex(int32_t index) { nameIndex_ = index; }
    ostra::Track* Track() const { return track_; }
    // Loading creates a pattern inside its track before reading it.
    void SetTrack(ostra::Track* track) { track_ = track; }
    ostra::Color Color() const;
    std::string Name() const;
    std::string ToString() const { return Name(); }
    PianoRollPattern* AsPianoRoll();
    AutomationPattern* AsAutomation();
    bool HasMultipleInstances() const;

private:
    int32_t id_ = -1;
    int32_t nameIndex_ = 0;
    ostra::Track* track_ = nullptr;
};

} // namespace ostra
