/*
 * Keeps a process-wide registry of sets by id and, in each set, a hash index from parameter id to
 * ordinal. A set registers in its constructor and leaves in its destructor; in between, Add fills
 * the list and Build derives the index that Find and the lookups based on it use. Add does not
 * touch the index, so a parameter added after Build stays unknown to Find until Build runs again.
 */
#include "model/parameters/ParameterSet.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "model/base/HashName.h"
#include "model/parameters/IParameterController.h"
#include "model/parameters/IParameterProvider.h"
#include "model/project/ProjectValidationContext.h"

namespace ostra {

namespace {

// Never destroyed: parameter sets owned by other statics unregister
// themselves while the process exits, in an order no one controls.
std::map<int32_t, ParameterSet*>& Registry()
{
    // Created on the first call, so sets that are statics in other source files can register in
    // whatever order they are initialized.
    static auto* sets = new std::map<int32_t, ParameterSet*>;
    return *sets;
}

std::string SetName(int32_t id)
{
    return HashName::GetFromHash(id).ToString();
}

uint32_t IndexCapacityFor(size_t count)
{
    // Keeps at least one slot free: 3 parameters want 4 slots and get 4, while 4 want 5 and get 8.
    // The minimum of 4 covers counts below 3, where the division adds nothing.
    const auto wanted = static_cast<uint32_t>(4 * count / 3);
    uint32_t capacity = 1;
    while (capacity < wanted)
        capacity <<= 1;
    return std::max<uint32_t>(4, capacity);
}

} // namespace

ParameterSet::ParameterSet(int32_t id) : id_(id)
{
    // On a duplicate, emplace keeps the earlier entry, so the first set stays registered when this
    // constructor throws.
    if (!Registry().emplace(id, this).second)
        throw std::runtime_error("duplicate parameter set id " + SetName(id));
}

ParameterSet::~ParameterSet()
{
    auto found = Registry().find(id_);
    if (found != Registry().end() && found->second == this)
        Registry().erase(found);
}

ParameterSet& ParameterSet::FindParameterSet(int32_t setId)
{
    auto found = Registry().find(setId);
    if (found == Registry().end())
        throw std::out_of_range("unknown parameter set " + SetName(setId));
    return *found->second;
}

ParameterInfo& ParameterSet::Add(std::unique_ptr<ParameterInfo> description)
{
    if (Count() >= MaxParameters)
        throw std::length_error("parameter set " + SetName(id_) + " holds more than " +
                                std::to_string(MaxParameters) + " parameters");
    description->setId_ = id_;
    // Must be read before push_back, so that the first description gets ordinal 0.
    description->index_ = Count();
    parameters_.push_back(std::move(description));
    return *parameters_.back();
}

void ParameterSet::Build()
{
    const uint32_t capacity = IndexCapacityFor(parameters_.size());
    const uint32_t mask = capacity - 1;
    paramIdHash_.assign(capacity, Slot{});
    for (int32_t ordinal = 0; ordinal < Count(); ++ordinal) {
        const int32_t id = parameters_[size_t(ordinal)]->Id();
        // The mask acts as a modulus only because the capacity is a power of two. Ids 5 and 9 at
        // capacity 4 both start at slot 1, so the one added later moves to slot 2.
        uint32_t slot = uint32_t(id) & mask;
        while (paramIdHash_[slot].key != 0)
            slot = (slot + 1) & mask;
        paramIdHash_[slot] = Slot{id, ordinal};
    }
}

ParameterInfo* ParameterSet::Find(int32_t paramId, bool /*allowMissing*/) const
{
    // Key 0 marks a free slot, so 0 cannot serve as a parameter id. The index is empty until Build
    // has run.
    if (paramIdHash_.empty() || paramId == 0)
        return nullptr;
    const uint32_t mask = uint32_t(paramIdHash_.size()) - 1;
    // The index is never full, so a free slot ends every probe.
    for (uint32_t slot = uint32_t(paramId) & mask;; slot = (slot + 1) & mask) {
        const Slot& entry = paramIdHash_[slot];
        if (entry.key == 0)
            return nullptr;
        if (entry.key == paramId)
            return parameters_[size_t(entry.value)].get();
    }
}

ParameterInfo& ParameterSet::RequireFind(int32_t paramId) const
{
    ParameterInfo* found = Find(paramId);
    if (!found)
        throw std::out_of_range("parameter " + SetName(paramId) + " is not in set " + SetName(id_));
    return *found;
}

ParameterValue ParameterSet::GetValue(IParameterController* controller, int32_t paramId) const
{
    // The cast gives null for a null controller or one that is not a provider, and the getter then
    // receives that null.
    return RequireFind(paramId).GetValue(dynamic_cast<IParameterProvider*>(controller));
}

int32_t ParameterSet::GetOrdinalIndex(int32_t paramId) const
{
    return RequireFind(paramId).Index();
}

bool ParameterSet::Contains(const ParameterInfo* description) const
{
    // Compares addresses in the list itself, so it works before Build too.
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [description](const auto& p) { return p.get() == description; });
}

int32_t ParameterSet::DeprecateParameter(int32_t /*bufferVersion*/, int32_t paramId) const
{
    return paramId;
}

void ParameterSet::ValidateIntegrity(const ProjectValidationContext& context, IParameterProvider* provider) const
{
    if (!context.ValidateParameters())
        return;
    for (const auto& description : parameters_)
        description->ValidateIntegrity(provider);
}

} // namespace ostra
