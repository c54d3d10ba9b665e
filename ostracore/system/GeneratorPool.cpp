/*
 * Hands out fixed-size cells from one allocation, each with a slot at its start and room for a
 * generator behind it. Create takes a freed cell first, then an unused one, then the heap, and
 * builds the generator before the slot; Destroy undoes each part by the slot's two ownership
 * flags. Nothing here locks, so calls on one pool must not overlap.
 */
#include "system/GeneratorPool.h"

#include <algorithm>
#include <new>

#include "system/AudioSystem.h"
#include "system/TestSeams.h"

namespace oc {

namespace {

constexpr std::size_t kCellAlignment = 64;

std::size_t RoundUp(std::size_t n, std::size_t to)
{
    // With n = 100 and to = 64, 163 / 64 gives 2, so the result is 128; an exact multiple stays as
    // it is.
    return (n + to - 1) / to * to;
}

std::size_t CellAlignment()
{
    return std::max(kCellAlignment, LargestGeneratorKindAlignment());
}

} // namespace

// Members initialise in declaration order, and each size here is built from the ones before it.
// The stride is a multiple of the alignment, so aligning the first cell aligns them all.
GeneratorPool::GeneratorPool(AudioSystem& system, float sampleRate, int cells)
    : system_(system), context_{sampleRate, &system.Curves()},
      align_(CellAlignment()), unitOffset_(RoundUp(sizeof(GeneratorSlot), align_)),
      unitRoom_(RoundUp(LargestGeneratorKindSize(), align_)), stride_(unitOffset_ + unitRoom_),
      cells_(std::max(cells, 0)),
      // Raw room: a cell's pages are first touched when a generator is made
      // in it, so room never used costs address space only.
      room_(static_cast<std::byte*>(::operator new(stride_ * static_cast<std::size_t>(std::max(cells_, 1)),
                                                   std::align_val_t{align_})))
{
}

GeneratorPool::~GeneratorPool()
{
    // The voices gave every generator back before the pool goes.
    ::operator delete(room_, std::align_val_t{align_});
}

std::byte* GeneratorPool::NewCell()
{
    if (free_) {
        GeneratorSlot* slot = free_;
        free_ = slot->next;
        slot->~GeneratorSlot();
        // The slot lies at the cell's start, so its address is the cell's.
        return reinterpret_cast<std::byte*>(slot);
    }
    if (fresh_ < cells_)
        return Cell(fresh_++);
    return nullptr;
}

GeneratorUnit* GeneratorPool::MakeUnit(std::byte* storage, uint32_t type, bool& ownUnit)
{
    ownUnit = false;
    if (const testing::FactoryOverrides* overrides = system_.Overrides()) {
        if (overrides->generators)
            if (std::unique_ptr<GeneratorUnit> unit = overrides->generators(type, context_.sampleRate)) {
                ownUnit = true;
                return unit.release();
            }
    }
    const GeneratorKind& kind = FindGeneratorKind(type);
    if (kind.size <= unitRoom_ && kind.align <= align_)
        return kind.construct(storage, context_);
    ownUnit = true;
    return kind.make(context_).release();
}

GeneratorSlot* GeneratorPool::Create(Voice& voice, uint32_t type)
{
    std::byte* cell = NewCell();
    const bool ownSlot = cell == nullptr;
    if (ownSlot)
        cell = static_cast<std::byte*>(::operator new(stride_, std::align_val_t{align_}));
    bool ownUnit = false;
    GeneratorUnit* unit = nullptr;
    try {
        unit = MakeUnit(cell + unitOffset_, type, ownUnit);
    } catch (...) {
        // NewCell has already taken the cell out of the pool, so a failed construction must put it
        // back under an empty slot.
        if (ownSlot)
            ::operator delete(cell, std::align_val_t{align_});
        else
            free_ = new (cell) GeneratorSlot{nullptr, nullptr, nullptr, free_};
        throw;
    }
    if (ownSlot)
        ++outside_;
    return new (cell) GeneratorSlot{&system_, &voice, unit, nullptr, ownSlot, ownUnit};
}

void GeneratorPool::Destroy(GeneratorSlot* slot)
{
    // The generator goes first, since it may lie inside the memory freed with the slot.
    if (slot->ownUnit)
        delete slot->unit;
    else
        slot->unit->~GeneratorUnit();
    if (slot->ownSlot) {
        slot->~GeneratorSlot();
        ::operator delete(static_cast<void*>(slot), std::align_val_t{align_});
        --outside_;
        return;
    }
    slot->unit = nullptr;
    slot->next = free_;
    free_ = slot;
}

} // namespace oc
