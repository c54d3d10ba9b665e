#pragma once
// The descriptions of one kind of object, in display order, with an
// open-addressing index by parameter id. Every set registers itself under
// its id so that files, which name parameters by (set id, parameter id),
// can be resolved.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/parameters/ParameterInfo.h"

namespace ostra {

class IParameterController;
class ProjectValidationContext;

class ParameterSet {
public:
    // A ParameterMask has one bit per ordinal, so no set holds more.
    static constexpr int32_t MaxParameters = 128;

    // Throws when a set with this id is already registered.
    explicit ParameterSet(int32_t id);
    virtual ~ParameterSet();
    ParameterSet(const ParameterSet&) = delete;
    ParameterSet& operator=(const ParameterSet&) = delete;

    // The registered set; an unknown id throws std::out_of_range.
    static ParameterSet& FindParameterSet(int32_t setId);

    int32_t Id() const { return id_; }

    // Stamps the set id and the ordinal into the description and appends
    // it. Adding past MaxParameters throws.
    ParameterInfo& Add(std::unique_ptr<ParameterInfo> description);
    // Builds the id index; called once after the last Add.
    void Build();

    // The description with that id, or null. Valid after Build.
    ParameterInfo* Find(int32_t paramId, bool allowMissing = false) const;
    // These two require the id to be present (std::out_of_range otherwise).
    ParameterValue GetValue(IParameterController* controller, int32_t paramId) const;
    int32_t GetOrdinalIndex(int32_t paramId) const;
    bool Contains(const ParameterInfo* description) const;

    int32_t Count() const { return static_cast<int32_t>(parameters_.size()); }
    ParameterInfo& operator[](int32_t ordinal) const { return *parameters_.at(size_t(ordinal)); }
    auto begin() const { return parameters_.begin(); }
    auto end() const { return parameters_.end(); }

    // Hook for renamed parameters of older files; no parameter has been
    // renamed, so every id passes unchanged.
    virtual int32_t DeprecateParameter(int32_t bufferVersion, int32_t paramId) const;
    void ValidateIntegrity(const ProjectValidationContext& context, IParameterProvider* provider) const;

    int32_t IndexCapacity() const { return static_cast<int32_t>(paramIdHash_.size()); }

private:
    struct Slot {
        int32_t key = 0; // parameter id; 0 marks a free slot
        int32_t value = 0;
    };

    ParameterInfo& RequireFind(int32_t paramId) const;

    std::vector<std::unique_ptr<ParameterInfo>> parameters_;
    std::vector<Slot> paramIdHash_;
    int32_t id_;
};

} // namespace ostra
