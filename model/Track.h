#pragma once
// A lane of pattern instances inside a channel. Minimal so far: the id by
// which references find it, its kind and the player version of its last
// change (the song's time cache follows the tempo track by it).
#include <cstdint>
#include <memory>
#include <vector>

#include "model/HashName.h"
#include "model/Pattern.h"

namespace ostra {

class Track {
public:
    Track() = default;
    explicit Track(int32_t id) : id_(id) {}
    virtual ~Track() = default;

    virtual HashName TypeName() const = 0;
    int32_t Id() const { return id_; }
    int64_t PlayerVersion() const { return playerVersion_; }
    void SetPlayerVersion(int64_t version) { playerVersion_ = version; }

    Pattern* FindPattern(int32_t id) const
    {
        for (const auto& pattern : patterns_)
            if (pattern->Id() == id)
                return pattern.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<Pattern>>& Patterns() const { return patterns_; }

private:
    int32_t id_ = -1;
    int64_t playerVersion_ = 0;
    std::vector<std::unique_ptr<Pattern>> patterns_;
};

} // namespace ostra
