#include "generators/FmCurveCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace oc {

namespace {

// Enough for the curves of a large song; the least recently used goes first.
constexpr std::size_t kCapacity = 64;

struct CachedCurve {
    std::vector<float> packed;
    std::shared_ptr<const OperatorWave> wave;
    uint64_t lastUse = 0;
};

struct CurveCache {
    std::mutex mutex;
    std::vector<CachedCurve> entries;
    uint64_t uses = 0;
};

CurveCache& Cache()
{
    static CurveCache cache;
    return cache;
}

const std::shared_ptr<const OperatorWave>& SilentWave()
{
    static const std::shared_ptr<const OperatorWave> silent = [] {
        auto wave = std::make_shared<OperatorWave>();
        wave->fill(0.0f);
        return std::shared_ptr<const OperatorWave>(std::move(wave));
    }();
    return silent;
}

bool SameCurve(const std::vector<float>& kept, const float* packed, int length)
{
    return kept.size() == static_cast<std::size_t>(length) &&
           std::memcmp(kept.data(), packed, sizeof(float) * static_cast<std::size_t>(length)) == 0;
}

} // namespace

int PackedCurveLength(const float* packed)
{
    if (packed == nullptr || !std::isfinite(packed[0]))
        return 0;
    const long vertices = std::min(std::lround(std::fabs(packed[0])), static_cast<long>((kMaxCustomCurveFloats - 1) / 4));
    return 1 + 4 * static_cast<int>(vertices);
}

std::shared_ptr<const OperatorWave> DecodedCustomCurve(const float* packed)
{
    const int length = PackedCurveLength(packed);
    if (length <= 1)
        return SilentWave();
    CurveCache& cache = Cache();
    {
        const std::lock_guard<std::mutex> lock(cache.mutex);
        for (CachedCurve& entry : cache.entries) {
            if (SameCurve(entry.packed, packed, length)) {
                entry.lastUse = ++cache.uses;
                return entry.wave;
            }
        }
    }
    // Decode outside the lock: other threads need not wait for it.
    auto wave = std::make_shared<OperatorWave>();
    DecodeCustomCurve(packed, *wave);
    CachedCurve fresh{std::vector<float>(packed, packed + length), std::move(wave), 0};
    const std::lock_guard<std::mutex> lock(cache.mutex);
    fresh.lastUse = ++cache.uses;
    if (cache.entries.size() < kCapacity) {
        cache.entries.push_back(std::move(fresh));
        return cache.entries.back().wave;
    }
    auto oldest = std::min_element(cache.entries.begin(), cache.entries.end(),
                                   [](const CachedCurve& a, const CachedCurve& b) { return a.lastUse < b.lastUse; });
    *oldest = std::move(fresh);
    return oldest->wave;
}

} // namespace oc
