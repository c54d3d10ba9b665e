/*
 * Shares decoded operator curves between handles by counting holders. Acquire measures and hashes
 * the packed floats, asks Find for a match, and on a miss decodes into the entry Room picks; a
 * handle's Reset gives its hold back through Release. Reserved entries keep their curve at zero
 * holders, so a later note can find it until Room reuses them.
 */
#include "generators/FmCurveCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace oc {

namespace {

// Zero-initialised at load time: no guard, no lock, no allocation.
constinit const OperatorWave kSilentWave{};
constinit const OperatorWaveSteps kSilentSteps{};

// Mixes the raw bits of each float, so 0.0 and -0.0 count as different, as they do in Find's
// memcmp.
uint32_t HashOf(const float* packed, int length)
{
    uint32_t hash = 0x811C9DC5u;
    for (int i = 0; i < length; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, packed + i, sizeof bits);
        hash = (hash ^ bits) * 0x01000193u;
    }
    return hash;
}

} // namespace

const OperatorWave& SilentOperatorWave()
{
    return kSilentWave;
}

int PackedCurveLength(const float* packed)
{
    if (packed == nullptr || !std::isfinite(packed[0]))
        return 0;
    // The count's sign is dropped, and the cap keeps the result within Entry::packed: -3.0 gives 3
    // vertices and 1 + 4 * 3 = 13 floats.
    const long vertices = std::min(std::lround(std::fabs(packed[0])), static_cast<long>((kMaxCustomCurveFloats - 1) / 4));
    return 1 + 4 * static_cast<int>(vertices);
}

const OperatorWave& FmCurveCache::Handle::Wave() const
{
    return entry_ ? entry_->wave : kSilentWave;
}

const OperatorWaveSteps& FmCurveCache::Handle::Steps() const
{
    return entry_ ? entry_->steps : kSilentSteps;
}

void FmCurveCache::Handle::Reset()
{
    if (entry_)
        cache_->Release(entry_);
    cache_ = nullptr;
    entry_ = nullptr;
}

FmCurveCache::FmCurveCache(int capacity)
    : capacity_(std::max(capacity, 1)),
      // Raw room: an entry's pages are first touched when a curve is decoded
      // into it, so unused room costs address space only.
      entries_(static_cast<Entry*>(::operator new(sizeof(Entry) * static_cast<std::size_t>(capacity_))))
{
}

FmCurveCache::~FmCurveCache()
{
    // Every handle is gone by now (the generators that held them went first).
    ::operator delete(entries_);
}

FmCurveCache::Entry* FmCurveCache::Find(const float* packed, int length, uint32_t hash)
{
    for (int i = 0; i < used_; ++i) {
        Entry& e = entries_[i];
        // Different curves can share a hash, so memcmp has the last word.
        if (e.hash == hash && e.length == length &&
            std::memcmp(e.packed.data(), packed, sizeof(float) * static_cast<std::size_t>(length)) == 0)
            return &e;
    }
    return nullptr;
}

FmCurveCache::Entry* FmCurveCache::Room()
{
    if (used_ < capacity_) {
        Entry* fresh = new (&entries_[used_++]) Entry;
        fresh->ownAllocation = false;
        return fresh;
    }
    // Of unheld entries last used at 5 and 9, the one at 5 is reused; held ones are passed over
    // because handles still point at them.
    Entry* oldest = nullptr;
    for (int i = 0; i < used_; ++i) {
        Entry& e = entries_[i];
        if (e.holders == 0 && (!oldest || e.lastUse < oldest->lastUse))
            oldest = &e;
    }
    if (oldest)
        return oldest;
    ++overflowed_;
    Entry* own = new Entry;
    own->ownAllocation = true;
    return own;
}

FmCurveCache::Handle FmCurveCache::Acquire(const float* packed)
{
    const int length = PackedCurveLength(packed);
    if (length <= 1)
        return Handle{};
    const uint32_t hash = HashOf(packed, length);
    Entry* entry = Find(packed, length, hash);
    if (!entry) {
        entry = Room();
        DecodeCustomCurve(packed, entry->wave);
        StepsOf(entry->wave, entry->steps);
        std::copy_n(packed, length, entry->packed.begin());
        entry->length = length;
        entry->hash = hash;
        // A fresh entry arrives from Room with this count unset.
        entry->holders = 0;
    }
    ++entry->holders;
    entry->lastUse = ++uses_;
    return Handle{this, entry};
}

void FmCurveCache::Release(Entry* entry)
{
    // Only a heap entry is deleted with its last holder; it lies outside entries_, so Find never
    // returns it.
    if (--entry->holders > 0 || !entry->ownAllocation)
        return;
    --overflowed_;
    delete entry;
}

} // namespace oc
