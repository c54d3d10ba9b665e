#pragma once
// Names one vertex of an automation track: an instance index and an index
// into that instance's pattern's vertices.
#include <cstdint>
#include <string>

namespace ostra {

class ProjectBuffer;

struct PatternVertexIndex {
    int32_t PatternInstanceIndex = -1;
    int32_t VertexIndex = -1;

    static const PatternVertexIndex Invalid;

    constexpr PatternVertexIndex() = default;
    constexpr PatternVertexIndex(int32_t instanceIndex, int32_t vertexIndex)
        : PatternInstanceIndex(instanceIndex), VertexIndex(vertexIndex)
    {
    }

    bool IsValid() const { return PatternInstanceIndex >= 0 && VertexIndex >= 0; }
    bool Equals(const PatternVertexIndex& other) const { return *this == other; }
    friend bool operator==(const PatternVertexIndex&, const PatternVertexIndex&) = default;
    int GetHashCode() const;
    // By instance index, then by vertex index: negative, zero or positive.
    static int Comparer(const PatternVertexIndex& a, const PatternVertexIndex& b);
    // "2:5".
    std::string ToString() const;
    void Serialize(ProjectBuffer& buffer);
};

inline constexpr PatternVertexIndex PatternVertexIndex::Invalid{-1, -1};

} // namespace ostra
