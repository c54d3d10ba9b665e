#pragma once
// Names one pattern instance of a song: a track id and an index into that
// track's instances. Used by selections and clipboard data.
#include <cstdint>
#include <string>

namespace ostra {

class ProjectBuffer;

struct TrackInstanceId {
    int32_t TrackId = -1;
    int32_t PatternInstanceIndex = -1;

    static const TrackInstanceId Invalid;

    constexpr TrackInstanceId() = default;
    constexpr TrackInstanceId(int32_t trackId, int32_t instanceIndex)
        : TrackId(trackId), PatternInstanceIndex(instanceIndex)
    {
    }

    bool IsValid() const { return TrackId >= 0 && PatternInstanceIndex >= 0; }
    friend bool operator==(const TrackInstanceId&, const TrackInstanceId&) = default;
    int CompareTo(const TrackInstanceId& other) const;
    friend bool operator<(const TrackInstanceId& a, const TrackInstanceId& b) { return a.CompareTo(b) < 0; }
    int GetHashCode() const;
    std::string ToString() const;
    // Both as plain integers: the track id is hashed and not remapped.
    void Serialize(ProjectBuffer& buffer);
};

inline constexpr TrackInstanceId TrackInstanceId::Invalid{-1, -1};

} // namespace ostra
