#pragma once
// Decoded custom operator curves of one audio system's FM generators. A song
// plays the same few curves note after note, and each note sends its curves
// again: decoding one costs far more than finding it here.
//
// Room for `capacity` tables is reserved when the cache is made (memory that
// is touched only as tables are decoded into it), so a curve the cache has
// not seen, sent at note-on on the stream thread, is decoded without
// allocating. The cache takes no lock: the owning system's lock guards it,
// as it guards the generators that hold its tables. A table stays unchanged
// while a handle holds it; the least recently used table nobody holds makes
// room for a new curve. Only when every table is held does a new curve get
// a table of its own on the heap.
#include <array>
#include <cstddef>
#include <cstdint>

#include "generators/FmOperatorWaves.h"

namespace oc {

class FmCurveCache {
    struct Entry;

public:
    // Enough for the curves of a large song's sounding voices.
    static constexpr int kDefaultCapacity = 256;

    explicit FmCurveCache(int capacity = kDefaultCapacity);
    ~FmCurveCache();
    FmCurveCache(const FmCurveCache&) = delete;
    FmCurveCache& operator=(const FmCurveCache&) = delete;

    // Holds one table; the silent table when empty. Move-only.
    class Handle {
    public:
        Handle() = default;
        ~Handle() { Reset(); }
        Handle(Handle&& other) noexcept : cache_(other.cache_), entry_(other.entry_)
        {
            other.cache_ = nullptr;
            other.entry_ = nullptr;
        }
        Handle& operator=(Handle&& other) noexcept
        {
            if (this != &other) {
                Reset();
                cache_ = other.cache_;
                entry_ = other.entry_;
                other.cache_ = nullptr;
                other.entry_ = nullptr;
            }
            return *this;
        }
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

        const OperatorWave& Wave() const;
        const OperatorWaveSteps& Steps() const;
        void Reset();

    private:
        friend class FmCurveCache;
        Handle(FmCurveCache* cache, Entry* entry) : cache_(cache), entry_(entry) {}
        FmCurveCache* cache_ = nullptr;
        Entry* entry_ = nullptr;
    };

    // The table of a packed curve (see DecodeCustomCurve); null or malformed
    // curves give the silent table. Copies what it keeps: the caller's buffer
    // may change or vanish after the call.
    Handle Acquire(const float* packed);

    // Decoded tables kept in the reserved room, and tables of their own
    // made because every one of those was held.
    int Kept() const { return used_; }
    int Overflowed() const { return overflowed_; }
    int Capacity() const { return capacity_; }

private:
    struct Entry {
        OperatorWave wave;
        OperatorWaveSteps steps;
        std::array<float, kMaxCustomCurveFloats> packed;
        int length;
        uint32_t hash;
        int holders;
        uint64_t lastUse;
        bool ownAllocation; // made on the heap because every reserved table was held
    };

    Entry* Find(const float* packed, int length, uint32_t hash);
    Entry* Room();
    void Release(Entry* entry);

    int capacity_;
    Entry* entries_;
    int used_ = 0; // entries_[0, used_) have been decoded into
    int overflowed_ = 0;
    uint64_t uses_ = 0;
};

// The silent table every empty handle gives.
const OperatorWave& SilentOperatorWave();

// The number of floats of `packed` that decoding reads (0 for none).
int PackedCurveLength(const float* packed);

} // namespace oc
