#pragma once
// Base of every sound source a voice holds. The base keeps the parameters
// every generator receives (frequency, gain, pan, note, blend, band-limiting);
// a kind overrides SetFloat for its own identifiers and calls the base for the
// rest.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace oc {

class FmCurveCache;
class SharedBandLimitedOutput;

struct BandLimitSettings {
    float trebleAttenuation = 0.56f; // linear gain reached at half the sample rate
    float trebleFrequency = 14000.0f; // Hz where the treble shelf starts
    float highPassFrequency = 16.0f;  // Hz, 0 = off
    bool cooldown = false;            // let the high-passed DC decay instead of cutting
};

class GeneratorUnit {
public:
    explicit GeneratorUnit(float sampleRate) : sampleRate_(sampleRate) {}
    virtual ~GeneratorUnit() = default;
    GeneratorUnit(const GeneratorUnit&) = delete;
    GeneratorUnit& operator=(const GeneratorUnit&) = delete;

    // Returns true when the identifier was one this generator knows.
    virtual bool SetFloat(uint32_t id, float value);
    virtual bool SetString(uint32_t /*id*/, const char* /*text*/) { return false; }
    virtual bool SetPointer(uint32_t /*id*/, const void* /*data*/) { return false; }
    virtual bool Get(uint32_t /*id*/, float& /*out*/) const { return false; }

    // Trigger restarts the sound as the modelled hardware would on key-on; it
    // keeps frequency, gain and every other parameter. Release is key-off.
    virtual void Trigger() {}
    virtual void Release() {}
    virtual bool IsDone() const { return false; }

    // Overwrites `frames` interleaved stereo frames with this generator's
    // output, gain and pan applied. Must not allocate.
    virtual void Render(float* stereo, int frames) = 0;
    // Called instead of Render while the voice is inactive and this
    // generator asked for a cooldown (BandLimit().cooldown with a bass cut):
    // overwrites `frames` frames with the decay of its high-passed output,
    // its source stopped (the chip voices: ChipVoice), and returns false once
    // nothing audible is left; the block of that call is not heard. The
    // default has nothing to decay.
    virtual bool RenderCooldown(float* /*stereo*/, int /*frames*/) { return false; }

    // Generators that can draw into a band-limited output the synth shares
    // among its voices (the chip voices). RenderShared advances the sound by
    // `frames` (at most 64) and draws it there at the kill volume `level`;
    // a change of pan or level since the last block is a step of its own.
    // The answer of DrawsSharedOutput is fixed for the life of the unit.
    virtual bool DrawsSharedOutput() const { return false; }
    virtual void RenderShared(SharedBandLimitedOutput& /*output*/, float /*level*/, int /*frames*/) {}
    // Takes the generator's standing level back out of the output (it stops
    // drawing there).
    virtual void LeaveSharedOutput(SharedBandLimitedOutput& /*output*/) {}
    // The output was cleared to silence: nothing of the generator is in it.
    virtual void ForgetSharedOutput() {}

    float SampleRate() const { return sampleRate_; }
    float Frequency() const { return frequency_; }
    float Gain() const { return gain_; }
    float Pan() const { return pan_; }
    int MidiNote() const { return midiNote_; }
    int BlendMode() const { return blendMode_; }
    float BlendAlpha() const { return blendAlpha_; }
    const BandLimitSettings& BandLimit() const { return bandLimit_; }
    // Counts the changes of BandLimit() after construction, so that a synth
    // tells whether they moved since it last looked by one comparison.
    uint32_t BandLimitChanges() const { return bandLimitChanges_; }

protected:
    float sampleRate_;
    float frequency_ = 440.0f;
    float gain_ = 1.0f;
    float pan_ = 0.0f;
    int midiNote_ = 69;
    int blendMode_ = 0; // 0 add, 1 mix
    float blendAlpha_ = 1.0f;
    // Kinds set their own defaults here in their constructors; later
    // changes go through SetFloat, which counts them.
    BandLimitSettings bandLimit_;

private:
    template <class T>
    bool ChangeBandLimit(T& setting, T value)
    {
        setting = value;
        ++bandLimitChanges_;
        return true;
    }

    uint32_t bandLimitChanges_ = 0;
};

// What a generator is made with: the rate it renders at and, inside an audio
// system, the system's cache of decoded FM curves (null for a generator made
// on its own, which then decodes its curves itself).
struct GeneratorContext {
    float sampleRate;
    FmCurveCache* curves = nullptr;
};

// One kind of generator: its type, its size, and how to make one, either in
// storage the caller provides (at least `size` bytes aligned to `align`:
// the synth's pool) or on the heap.
struct GeneratorKind {
    uint32_t type;
    std::size_t size;
    std::size_t align;
    GeneratorUnit* (*construct)(void* storage, const GeneratorContext& context);
    std::unique_ptr<GeneratorUnit> (*make)(const GeneratorContext& context);
};

template <class Unit>
constexpr GeneratorKind MakeGeneratorKind(uint32_t type)
{
    constexpr bool kUsesCurves = std::is_constructible_v<Unit, float, FmCurveCache*>;
    return GeneratorKind{
        type, sizeof(Unit), alignof(Unit),
        [](void* storage, const GeneratorContext& c) -> GeneratorUnit* {
            if constexpr (kUsesCurves)
                return new (storage) Unit(c.sampleRate, c.curves);
            else
                return new (storage) Unit(c.sampleRate);
        },
        [](const GeneratorContext& c) -> std::unique_ptr<GeneratorUnit> {
            if constexpr (kUsesCurves)
                return std::make_unique<Unit>(c.sampleRate, c.curves);
            else
                return std::make_unique<Unit>(c.sampleRate);
        }};
}

// The kinds of each family.
std::span<const GeneratorKind> SynthesisGeneratorKinds();
std::span<const GeneratorKind> ChipGeneratorKinds();
std::span<const GeneratorKind> ExpressionGeneratorKinds();
// The kind of a type, from any family; the silent generator for a type no
// family makes, so an unknown type never fails.
const GeneratorKind& FindGeneratorKind(uint32_t type);
// The largest size and alignment of any kind.
std::size_t LargestGeneratorKindSize();
std::size_t LargestGeneratorKindAlignment();

// Generators made on their own, on the heap (tests, benchmarks, editors):
// one factory per family, each null for a type it does not make, and
// CreateGeneratorUnit for any type (the silent generator for an unknown one).
std::unique_ptr<GeneratorUnit> CreateSynthesisGenerator(uint32_t type, float sampleRate);
std::unique_ptr<GeneratorUnit> CreateChipGenerator(uint32_t type, float sampleRate);
std::unique_ptr<GeneratorUnit> CreateExpressionGenerator(uint32_t type, float sampleRate);
std::unique_ptr<GeneratorUnit> CreateGeneratorUnit(uint32_t type, float sampleRate);

} // namespace oc
