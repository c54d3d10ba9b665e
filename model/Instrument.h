#pragma once
// An instrument: named, coloured, a list of generators. Minimal so far: the
// identity, the stored values that lead its record, and the generator list
// (no generator kinds exist yet, so the list is always empty in practice).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Color.h"
#include "model/Generator.h"
#include "model/IParameterController.h"
#include "model/IProjectSerializable.h"

namespace ostra {

class Project;

class Instrument : public IParameterController, public IProjectSerializable {
public:
    Instrument() = default;
    Instrument(Project* project, int32_t id, std::string name);

    int32_t Id() const override { return id_; }
    Color ParameterColor() const override { return color_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Color GetColor() const { return color_; }
    int64_t PlayerVersion() const { return playerVersion_; }
    const std::vector<std::unique_ptr<Generator>>& Generators() const { return generators_; }

    Generator* FindGenerator(int32_t id) const;
    Envelope* FindEnvelope(int32_t id) const;
    SampleMap* FindSampleMap(int32_t id) const;
    WaveTable* FindWaveTable(int32_t id) const;
    WaveTableSet* FindWaveTableSet(int32_t id) const;
    int32_t FindLargestUniqueId() const;

    void Serialize(ProjectBuffer& buffer) override;

private:
    int32_t id_ = -1;
    Project* project_ = nullptr;
    std::string name_;
    Color color_;
    int32_t emergencyKill_ = 3;
    int32_t releaseMode_ = 0;
    int64_t playerVersion_ = 0;
    std::vector<std::unique_ptr<Generator>> generators_;
};

} // namespace ostra
