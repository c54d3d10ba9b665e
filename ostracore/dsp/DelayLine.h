#pragma once
// A circular buffer of past samples read back at a whole or fractional delay.
// The storage is sized once, at creation, for the longest delay wanted, so
// processing never allocates.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "dsp/CacheLineAllocator.h"

namespace oc {

class DelayLine {
public:
    explicit DelayLine(int maxDelaySamples = 1);

    int MaxDelay() const { return maxDelay_; }
    void Write(float x)
    {
        write_ = (write_ + 1) & mask_;
        buffer_[write_] = x;
    }
    // The sample written `delay` writes ago (0 = the last one); delay is
    // clamped to 0..MaxDelay().
    float Read(int delay) const { return At(delay < 0 ? 0 : delay > maxDelay_ ? maxDelay_ : delay); }
    // Four-point Hermite interpolation between whole delays.
    float ReadFractional(float delay) const { return ReadFractionalAhead(delay, 0); }
    // What ReadFractional(delay) will return once `ahead` more samples are
    // written, for ahead < delay - 1: all four neighbours it reads are in
    // the line already.
    float ReadFractionalAhead(float delay, int ahead) const
    {
        delay = delay < 0.0f ? 0.0f : delay > static_cast<float>(maxDelay_) ? static_cast<float>(maxDelay_) : delay;
        int whole = static_cast<int>(delay);
        float frac = delay - static_cast<float>(whole);
        float y0 = At(whole - ahead);
        if (frac == 0.0f)
            return y0;
        // The newer neighbour of the newest sample does not exist yet.
        float ym1 = whole > 0 ? At(whole - 1 - ahead) : y0;
        return Hermite(ym1, y0, At(whole + 1 - ahead), At(whole + 2 - ahead), frac);
    }
    // What Read(delay - 1) would return before each of the next n writes,
    // for n <= delay: those samples are all in the line already.
    void ReadAhead(int delay, float* out, int n) const
    {
        CopyAround(buffer_.data(), AheadStart(delay), out, n);
        PrefetchNextAhead(delay, n);
    }
    // The same as n Write() calls.
    void WriteRun(const float* values, int n)
    {
        float* buffer = buffer_.data();
        const int first = (write_ + 1) & mask_;
        if (n <= mask_ + 1) {
            const int before = std::min(n, mask_ + 1 - first);
            std::copy(values, values + before, buffer + first);
            std::copy(values + before, values + n, buffer);
        } else {
            for (int i = 0; i < n; ++i)
                buffer[(first + i) & mask_] = values[i];
        }
        write_ = (write_ + n) & mask_;
    }
    void Clear();

    // In-place runs, for loops that read and write the line directly. The
    // samples ReadAhead(delay, ...) would copy start at AheadSpan(delay) and
    // stay contiguous for AheadRoom(delay) of them; the next writes go to
    // WriteSpan(), contiguous for WriteRoom() of them, and Commit(n) ends n
    // of them as n Write() calls would. For n <= delay the two spans never
    // overlap.
    const float* AheadSpan(int delay) const { return buffer_.data() + AheadStart(delay); }
    int AheadRoom(int delay) const { return mask_ + 1 - AheadStart(delay); }
    float* WriteSpan() { return buffer_.data() + ((write_ + 1) & mask_); }
    int WriteRoom() const { return mask_ + 1 - ((write_ + 1) & mask_); }
    void Commit(int n) { write_ = (write_ + n) & mask_; }
    // Asks for the n samples after the current AheadSpan(delay) span of n:
    // the next run reads them long after they were written, so they are
    // fetched now to be in cache by then.
    void PrefetchNextAhead(int delay, int n) const { PrefetchAfterSpan<false>(write_ - ClampedAhead(delay), n); }
    // Asks, for writing, for the n samples after the current WriteSpan()
    // span of n: they were last written a whole buffer ago, long out of
    // cache, and stores that miss hold up the next run.
    void PrefetchNextWrite(int n) const { PrefetchAfterSpan<true>(write_ + 1, n); }

private:
    // Asks for the n samples after the span of n from `start` (a position
    // before wrapping), a cache line (16 samples) at a time.
    template <bool kForWriting>
    void PrefetchAfterSpan(int start, int n) const
    {
        for (int ahead = n; ahead < 2 * n; ahead += 16)
            __builtin_prefetch(buffer_.data() + ((start + ahead) & mask_), kForWriting ? 1 : 0);
    }
    static float Hermite(float ym1, float y0, float y1, float y2, float frac)
    {
        float c1 = 0.5f * (y1 - ym1);
        float c2 = ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2;
        float c3 = 0.5f * (y2 - ym1) + 1.5f * (y0 - y1);
        return ((c3 * frac + c2) * frac + c1) * frac + y0;
    }
    float At(int delay) const { return buffer_[(write_ - delay) & mask_]; }
    int ClampedAhead(int delay) const { return delay - 1 < 0 ? 0 : delay - 1 > maxDelay_ ? maxDelay_ : delay - 1; }
    int AheadStart(int delay) const { return (write_ - ClampedAhead(delay)) & mask_; }
    // n samples from `start` on, continuing at the start of the buffer
    // past its end.
    void CopyAround(const float* buffer, int start, float* out, int n) const
    {
        if (n > mask_ + 1) {
            for (int i = 0; i < n; ++i)
                out[i] = buffer[(start + i) & mask_];
            return;
        }
        const int before = std::min(n, mask_ + 1 - start);
        std::copy(buffer + start, buffer + start + before, out);
        std::copy(buffer, buffer + (n - before), out + before);
    }

    // On whole cache lines, with the first write at the start: a run of
    // writes a block long, and a run of reads a multiple of a block back,
    // then covers whole lines, and no vector of it straddles two.
    std::vector<float, CacheLineAllocator<float>> buffer_;
    int mask_ = 0;
    int write_ = 0;
    int maxDelay_ = 1;
};

} // namespace oc
