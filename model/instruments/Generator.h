#pragma once
// The model of one sound voice of an instrument's stack. Every generator
// kind derives from it and is created through the GeneratorType table.
#include <cstdint>
#include <string>
#include <vector>

#include "model/base/HashName.h"
#include "model/parameters/ParameterController.h"

namespace ostra {

class Instrument;
class LocalizedString;
class SampleMap;
class WaveTable;
class WaveTableSet;

class Generator : public ParameterController {
public:
    static constexpr int32_t MaxGroups = 8;

    // For loading: the initial values only; Serialize fills the rest.
    Generator() = default;
    // A new generator of `instrument`, with a new parameters player version.
    Generator(ostra::Instrument* instrument, int32_t id);

    float Volume() const { return volume_; }
    // Stores a value in [0, 1].
    void SetVolume(float value);
    int32_t BlendMode() const { return blendMode_; }
    void SetBlendMode(int32_t value) { blendMode_ = value; }
    float BlendAlpha() const { return blendAlpha_; }
    void SetBlendAlpha(float value) { blendAlpha_ = value; }
    float Transpose() const { return transpose_; }
    void SetTranspose(float value) { transpose_ = value; }
    float Tune() const { return tune_; }
    void SetTune(float value) { tune_ = value; }
    // -1 plays the note's own pitch; 0..119 always plays that note value.
    int32_t BasePitch() const { return basePitch_; }
    void SetBasePitch(int32_t value) { basePitch_ = value; }
    int32_t Group() const { return group_; }
    // Clamps to 0..MaxGroups-1; a change stamps the owning instrument, since
    // group membership decides which generators sound.
    void SetGroup(int32_t value);

    ostra::Instrument* Instrument() const { return instrument_; }
    void UnlinkFromInstrument() { instrument_ = nullptr; }
    int32_t IndexInInstrument() const;
    // The first generator of a stack has nothing below it to blend with.
    bool CanBlend() const { return IndexInInstrument() > 0; }
    Color ParameterColor() const override;
    std::string IconName() const;
    std::string LargeIconName() const;
    const LocalizedString& LocalizedTypeName() const;
    const LocalizedString& LocalizedShortTypeName() const;
    // The kind's name, with the group when the instrument uses groups.
    std::string DisplayName() const;

    virtual HashName TypeName() const = 0;
    virtual int32_t NativeType() const;
    // Kinds that have a pan store it; the base has none.
    virtual float Pan() const { return 0.0f; }
    virtual void SetPan(float) {}

    void SerializeParameterValues(ProjectBuffer& buffer) override;
    void SerializePreParameterValues(ProjectBuffer& buffer) override;

    // Envelope ids, then the wave-table set's and the sample map's id.
    void GatherOwnedIds(std::vector<int32_t>& ids) const override;
    std::vector<int32_t> GatherOwnedIds() const
    {
        std::vector<int32_t> ids;
        GatherOwnedIds(ids);
        return ids;
    }
    SampleMap* FindSampleMap(int32_t id) const;
    WaveTable* FindWaveTable(int32_t id) const;
    WaveTableSet* FindWaveTableSet(int32_t id) const;

private:
    float volume_ = 1.0f;
    int32_t basePitch_ = -1;
    int32_t group_ = 0;
    int32_t blendMode_ = 0;
    float blendAlpha_ = 1.0f;
    float transpose_ = 0.0f;
    float tune_ = 0.0f;
    ostra::Instrument* instrument_ = nullptr;
};

} // namespace ostra
