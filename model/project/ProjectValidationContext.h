#pragma once
// State shared by the integrity checks of one project: which ids and objects
// have been seen. A debugging aid; the checks report nothing.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace ostra {

class InstrumentChannel;
class Project;

enum class ProjectValidationFlags : int32_t {
    None = 0,
    ValidateParameters = 1,
    Default = 1,
};

class ProjectValidationContext {
public:
    ProjectValidationContext(ostra::Project* project, int32_t maxId, ProjectValidationFlags flags)
        : maxId_(maxId), flags_(flags), project_(project)
    {
    }

    ostra::Project* Project() const { return project_; }
    int32_t MaxId() const { return maxId_; }
    bool ValidateParameters() const
    {
        return (int32_t(flags_) & int32_t(ProjectValidationFlags::ValidateParameters)) != 0;
    }
    InstrumentChannel* Channel() const { return channel_; }
    void SetChannel(InstrumentChannel* channel) { channel_ = channel; }

    // Whether the object had not been seen before.
    bool ValidateUnique(const void* object) { return uniqueObjects_.insert(object).second; }
    void ValidateId(int32_t id, const void* object) { ValidateId(idMap_, id, object); }

    static void ValidateId(std::unordered_map<int32_t, const void*>& map, int32_t id, const void* object)
    {
        map.emplace(id, object);
    }

private:
    int32_t maxId_;
    ProjectValidationFlags flags_;
    ostra::Project* project_;
    InstrumentChannel* channel_ = nullptr;
    std::unordered_map<int32_t, const void*> idMap_;
    std::unordered_set<const void*> uniqueObjects_;
};

} // namespace ostra
