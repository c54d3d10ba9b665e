#pragma once
// Room for the generators of a synth's voices, reserved with the synth, so
// that creating a generator at note-on (on the stream thread) neither
// allocates nor locks. Each cell holds a slot and, in place, a generator of
// any kind. Cells are handed out in order and reused most recently freed
// first, so only the room actually used is ever touched. A full pool, which
// a song would need more than kCells generators at once to reach, makes
// further generators on the heap.
#include <cstddef>
#include <cstdint>

#include "system/GeneratorSlot.h"

namespace oc {

class GeneratorPool {
public:
    static constexpr int kCells = 256;

    GeneratorPool(AudioSystem& system, float sampleRate, int cells = kCells);
    ~GeneratorPool();
    GeneratorPool(const GeneratorPool&) = delete;
    GeneratorPool& operator=(const GeneratorPool&) = delete;

    // A generator of `type` for `voice` (the silent one for an unknown type).
    GeneratorSlot* Create(Voice& voice, uint32_t type);
    void Destroy(GeneratorSlot* slot);

    // Slots made on the heap because the reserved room was full.
    int Outside() const { return outside_; }

private:
    std::byte* Cell(int index) const { return room_ + static_cast<std::size_t>(index) * stride_; }
    std::byte* NewCell();
    GeneratorUnit* MakeUnit(std::byte* storage, uint32_t type, bool& ownUnit);

    AudioSystem& system_;
    GeneratorContext context_;
    std::size_t align_;       // of every cell and the generator in it
    std::size_t unitOffset_;  // from a cell's start to its generator's storage
    std::size_t unitRoom_;    // bytes of generator storage per cell
    std::size_t stride_;
    int cells_;
    std::byte* room_;
    int fresh_ = 0;                  // cells [fresh_, cells_) have never been used
    GeneratorSlot* free_ = nullptr;  // cells given back, most recent first
    int outside_ = 0;
};

} // namespace oc
