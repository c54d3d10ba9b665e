#pragma once
// What one entry of an undo snapshot covers, and how its object is found in
// the project.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ostra {

enum class TransactionScope : int32_t {
    Project = 0,
    Song = 1,
    Application = 2,
    Instrument = 3,
    Channel = 4,
    ChannelEffects = 5,
    Envelope = 6,
    ParameterController = 7,
    Track = 8,
    Pattern = 9,
    Sample = 10,
    SampleMap = 11,
    WaveTable = 12,
    WaveTableSet = 13,
    // The "no step" answer of the manager's scope queries.
    Max = 14,
};

const char* TransactionScopeName(TransactionScope scope);

struct TransactionScopeAndId {
    TransactionScope Scope = TransactionScope::Project;
    int32_t ObjectId = -1;

    TransactionScopeAndId() = default;
    TransactionScopeAndId(TransactionScope scope, int32_t objectId = -1) : Scope(scope), ObjectId(objectId) {}

    std::string ToString() const { return std::string(TransactionScopeName(Scope)) + " " + std::to_string(ObjectId); }
    bool operator==(const TransactionScopeAndId&) const = default;
};

using TransactionScopeList = std::vector<TransactionScopeAndId>;

} // namespace ostra
