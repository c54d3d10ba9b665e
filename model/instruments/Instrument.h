#pragma once
// An instrument: a named, coloured stack of generators that instrument
// channels play.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/base/Color.h"
#include "model/instruments/Generator.h"
#include "model/parameters/IParameterController.h"
#include "model/parameters/IParameterProvider.h"
#include "model/project/IProjectSerializable.h"

namespace ostra {

class InstrumentParameters;
class Project;

class Instrument : public IParameterController, public IParameterProvider, public IProjectSerializable {
public:
    // The explorer offers to add a generator only below this count.
    static constexpr int32_t MaxGenerators = 64;

    Instrument() = default;
    Instrument(ostra::Project* project, int32_t id, std::string name);

    static InstrumentParameters& StaticParameters();
    ParameterSet& Parameters() const override;

    int32_t Id() const override { return id_; }
    IParameterProvider* AsParameterProvider() override { return this; }
    ostra::Project* Project() const { return project_; }
    Color ParameterColor() const override { return color_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Keeps the name when the new one is empty or another instrument has it.
    void Rename(const std::string& name);
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    int32_t EmergencyKillDelay() const { return emergencyKill_; }
    void SetEmergencyKillDelay(int32_t value) { emergencyKill_ = value; }
    int32_t ReleaseMode() const { return releaseMode_; }
    // Clamps to the two release modes.
    void SetReleaseMode(int32_t value);
    int64_t PlayerVersion() const { return playerVersion_; }
    void IncrementPlayerVersion();
    int32_t IndexInProject() const;
    std::string IconName() const;
    std::string LargeIconName() const;
    const std::string& ToString() const { return name_; }

    const std::vector<std::unique_ptr<Generator>>& Generators() const { return generators_; }
    // Throws std::out_of_range for a hash that names no generator kind and
    // std::runtime_error for a kind that cannot be created yet.
    Generator* CreateGenerator(int32_t kindHash);
    // Returns the removed generator, unlinked, for the caller to keep or drop.
    std::unique_ptr<Generator> DeleteGenerator(Generator* generator);
    // Moves the generator at `index` before the one that was at `newIndex`.
    void ReorderGenerator(int32_t index, int32_t newIndex);

    // The mask with only the bit of `group` set.
    static uint32_t GetGroupGeneratorMask(int32_t group) { return 1u << (uint32_t(group) % 32u); }
    int32_t GetMaxGeneratorGroup() const;

    IParameterController* FindParameterController(int32_t id);
    Generator* FindGenerator(int32_t id) const;
    Envelope* FindEnvelope(int32_t id) const;
    SampleMap* FindSampleMap(int32_t id) const;
    WaveTable* FindWaveTable(int32_t id) const;
    WaveTableSet* FindWaveTableSet(int32_t id) const;
    template <typename T>
    T* FindGeneratorOfType() const
    {
        for (const auto& generator : generators_)
            if (auto* found = dynamic_cast<T*>(generator.get()))
                return found;
        return nullptr;
    }
    int32_t FindLargestUniqueId() const;
    // Colours keys by the samples the generators' sample maps play; false
    // (and `colors` untouched) when no generator maps any sample.
    bool GetKeyColors(std::span<Color> colors) const;

    void SerializeParameterValues(ProjectBuffer& buffer) override;
    void Serialize(ProjectBuffer& buffer) override;
    void ValidateIntegrity() const {}

private:
    // Every channel of every song of the project.
    template <typename Visit>
    void ForEachChannel(Visit visit) const;

    int32_t id_ = -1;
    ostra::Project* project_ = nullptr;
    std::string name_;
    Color color_;
    int64_t playerVersion_ = 0;
    int32_t emergencyKill_ = 3;
    int32_t releaseMode_ = 0;
    std::vector<std::unique_ptr<Generator>> generators_;
};

} // namespace ostra
