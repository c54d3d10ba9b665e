#pragma once
// Small generator and effect kinds for model tests, whose real kinds live
// above the model: an effect with one parameter, and a generator that owns
// a sample map and a wave-table set. KindsRegistration installs them in the
// kind tables for one test and takes them out again, so tests of the tables
// still see the rows empty.
#include <memory>

#include "model/instruments/Effect.h"
#include "model/instruments/EffectType.h"
#include "model/instruments/GeneratorType.h"
#include "model/samples/GenericWaveTableSet.h"
#include "model/instruments/ISampleMapGenerator.h"
#include "model/instruments/IWaveTableGenerator.h"
#include "model/parameters/ParameterInfo.h"
#include "model/parameters/ParameterSet.h"
#include "model/project/Project.h"
#include "model/project/ProjectBuffer.h"
#include "model/samples/SampleMap.h"
#include "generators/oscillators/SawGenerator.h"

namespace ostra::testing_support {

class TestEffect : public Effect {
public:
    // The effect takes over an identifier from the model's own list, because registration fills
    // the row of that identifier.
    static constexpr HashName Kind = EffectType::Volume;
    static constexpr HashName Gain{"TestGain"};

    TestEffect() = default;
    TestEffect(ostra::Channel* channel, int32_t id) : Effect(channel, id) {}

    HashName TypeName() const override { return Kind; }
    ParameterSet& Parameters() const override { return Set(); }
    // The gain comes after the base class's values, and that order fixes its place in the buffer.
    void SerializeParameterValues(ProjectBuffer& buffer) override
    {
        Effect::SerializeParameterValues(buffer);
        buffer.Serialize(gain);
    }

    static ParameterSet& Set()
    {
        static const std::unique_ptr<ParameterSet> set = [] {
            auto s = std::make_unique<ParameterSet>(HashName("TestEffectParameters"));
            auto info = std::make_unique<ParameterInfo>(Gain, "Gain", 1.0f);
            info->SetFlags(ParameterFlags::AllowAllEnvelope);
            info->SetMaxValue([](IParameterProvider*) { return 4.0f; });
            // The table is shared by all instances, so the getter finds the value through the
            // provider it is handed, which must be a TestEffect. The gain starts at 1, the same as
            // the declared default, within a maximum of 4.
            info->SetGetter([](IParameterProvider* p) { return ParameterValue(static_cast<TestEffect*>(p)->gain); });
            s->Add(std::move(info));
            s->Build();
            return s;
        }();
        return *set;
    }

    float gain = 1.0f;
};

class TestSampleMap : public SampleMap {
public:
    class Entry : public SampleMapEntry {
    public:
        using SampleMapEntry::SampleMapEntry;
        // Entries here have no parameter table; throwing makes a test that asks for one stop at
        // once. EntryParameters() below follows the same rule.
        ParameterSet& Parameters() const override { throw std::logic_error("no parameters"); }
    };

    using SampleMap::SampleMap;
    ParameterSet& EntryParameters() const override { throw std::logic_error("no parameters"); }
    bool SupportsSampleFormat(HashName) const override { return true; }
    bool SupportsMultipleFormats() const override { return true; }
    // The caller receives ownership of the entry. The nested Entry type is needed because it
    // supplies the Parameters() override.
    std::unique_ptr<SampleMapEntry> CreateEntry(int32_t note, Sample* sample) const override
    {
        return std::make_unique<Entry>(note, sample);
    }
};

// Plays the saw's parameters; what matters here is what it owns.
class TestTableGenerator : public SawGenerator, public ISampleMapGenerator, public IWaveTableGenerator {
public:
    static constexpr HashName Kind = GeneratorType::WaveTable;

    // Without an instrument there is no project to number the parts, so both are default
    // constructed.
    TestTableGenerator() : map_(std::make_unique<TestSampleMap>()), set_(std::make_unique<GenericWaveTableSet>()) {}
    TestTableGenerator(ostra::Instrument* instrument, int32_t id) : SawGenerator(instrument, id)
    {
        // The map draws its identifier before the wave-table set, so swapping these lines would
        // swap the numbers they get. Without a project both receive -1.
        map_ = std::make_unique<TestSampleMap>(this, Project() ? Project()->GenerateUniqueId() : -1);
        set_ = std::make_unique<GenericWaveTableSet>(this, Project() ? Project()->GenerateUniqueId() : -1);
    }

    HashName TypeName() const override { return Kind; }
    // The generator keeps ownership; the pointer is valid only as long as the generator lives. The
    // same holds for WaveTableSet().
    ostra::SampleMap* SampleMap() const override { return map_.get(); }
    ostra::WaveTableSet* WaveTableSet() const override { return set_.get(); }
    void SerializeParameterValues(ProjectBuffer& buffer) override
    {
        // The wave-table set goes before the map, the reverse of the order in which they are
        // created. Changing the sequence changes the serialized layout.
        SawGenerator::SerializeParameterValues(buffer);
        set_->Serialize(buffer);
        map_->Serialize(buffer);
    }

private:
    std::unique_ptr<TestSampleMap> map_;
    std::unique_ptr<GenericWaveTableSet> set_;
};

// Keep one instance alive around the code that creates these kinds. Copying is deleted because a
// copy's destructor would empty the rows while the original still needs them.
class KindsRegistration {
public:
    KindsRegistration()
    {
        GeneratorType::Register(TestTableGenerator::Kind, GeneratorKind::Of<TestTableGenerator>());
        EffectType::Register(TestEffect::Kind, EffectKind::Of<TestEffect>());
    }
    ~KindsRegistration()
    {
        // Null pairs are written, not the rows' former content, so a kind registered there earlier
        // is not brought back.
        GeneratorType::Register(TestTableGenerator::Kind, GeneratorKind{nullptr, nullptr});
        EffectType::Register(TestEffect::Kind, EffectKind{nullptr, nullptr});
    }
    KindsRegistration(const KindsRegistration&) = delete;
    KindsRegistration& operator=(const KindsRegistration&) = delete;
};

} // namespace ostra::testing_support
