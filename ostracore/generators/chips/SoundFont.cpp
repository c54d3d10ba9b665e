#include "generators/chips/SoundFont.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "system/Ids.h"

namespace oc {

namespace {

constexpr float kHalfPi = 1.57079632679f;

int64_t SampleIndex(float value)
{
    if (!std::isfinite(value) || value <= 0.0f)
        return 0;
    return static_cast<int64_t>(std::min(value, 2.0e9f));
}

// Four-point cubic (Catmull-Rom) between y1 and y2.
float CatmullRom(float y0, float y1, float y2, float y3, float t)
{
    const float c1 = 0.5f * (y2 - y0);
    const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
    return ((c3 * t + c2) * t + c1) * t + y1;
}

#if defined(__SSE2__)
// The same cubic as the weights of the four points, each a polynomial in
// t, so one vector step does what the scalar form does in four.
float CatmullRom(const float* p, float t)
{
    const __m128 v = _mm_set1_ps(t);
    __m128 w = _mm_setr_ps(-0.5f, 1.5f, -1.5f, 0.5f);
    w = _mm_add_ps(_mm_mul_ps(w, v), _mm_setr_ps(1.0f, -2.5f, 2.0f, -0.5f));
    w = _mm_add_ps(_mm_mul_ps(w, v), _mm_setr_ps(-0.5f, 0.0f, 0.5f, 0.0f));
    w = _mm_add_ps(_mm_mul_ps(w, v), _mm_setr_ps(0.0f, 1.0f, 0.0f, 0.0f));
    const __m128 products = _mm_mul_ps(w, _mm_loadu_ps(p - 1));
    const __m128 pairs = _mm_add_ps(products, _mm_movehl_ps(products, products));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

void AddPanned(float* frame, float y, __m128 levels)
{
    const __m128 sum = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(frame));
    _mm_storel_pi(reinterpret_cast<__m64*>(frame), _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(y), levels)));
}
#else
float CatmullRom(const float* p, float t) { return CatmullRom(p[-1], p[0], p[1], p[2], t); }
#endif

// Asks for the cache lines of data[first, last] ahead of use. Hundreds of
// voices each read their own sample a little further every block: more
// streams than the processor's prefetcher follows, so without this every
// new line is a wait for memory in the middle of the render loop.
void PrefetchSamples(const float* data, int64_t first, int64_t last)
{
#if defined(__SSE2__)
    constexpr int64_t kFloatsPerLine = 16;
    constexpr int64_t kMaxLines = 32;
    last = std::min(last, first + kMaxLines * kFloatsPerLine);
    for (int64_t i = first; i <= last; i += kFloatsPerLine)
        _mm_prefetch(reinterpret_cast<const char*>(data + i), _MM_HINT_T1);
    _mm_prefetch(reinterpret_cast<const char*>(data + last), _MM_HINT_T1);
#else
    (void)data, (void)first, (void)last;
#endif
}

} // namespace

SoundFontVoice::SoundFontVoice(float sampleRate) : GeneratorUnit(sampleRate) {}

// ---- sub-voice ---------------------------------------------------------

bool SoundFontVoice::SubVoice::Looping() const
{
    if (loopEnd - loopStart < 1 || loopStart < start || loopEnd > end)
        return false;
    return loopMode == kLoop || (loopMode == kLoopUntilRelease && !released);
}

void SoundFontVoice::SubVoice::Restart()
{
    position = static_cast<double>(start);
    released = false;
    ended = data == nullptr || end <= start;
    filter.Reset();
}

float SoundFontVoice::SubVoice::SampleAt(int64_t index) const
{
    // Reads past the loop end wrap into the loop while it loops; past the
    // sample end they read silence.
    if (Looping() && index >= loopEnd)
        index = loopStart + (index - loopStart) % (loopEnd - loopStart);
    if (index < start || index >= end)
        return 0.0f;
    return data[index];
}

float SoundFontVoice::SubVoice::Interpolated() const
{
    const int64_t i = static_cast<int64_t>(position);
    const float t = static_cast<float>(position - static_cast<double>(i));
    float y0, y1, y2, y3;
    const int64_t limit = Looping() ? loopEnd : end;
    if (i - 1 >= start && i + 2 < limit) {
        const float* p = data + i;
        y0 = p[-1], y1 = p[0], y2 = p[1], y3 = p[2];
    } else {
        y0 = SampleAt(i - 1), y1 = SampleAt(i), y2 = SampleAt(i + 1), y3 = SampleAt(i + 2);
    }
    return CatmullRom(y0, y1, y2, y3, t);
}

void SoundFontVoice::SubVoice::Advance(double step)
{
    position += step;
    if (Looping()) {
        const double length = static_cast<double>(loopEnd - loopStart);
        if (position >= static_cast<double>(loopEnd))
            position -= length * std::floor((position - static_cast<double>(loopStart)) / length);
    } else if (position >= static_cast<double>(end)) {
        ended = true;
    }
}

int SoundFontVoice::SubVoice::SafeRun(int64_t limit, int frames) const
{
    // How many frames from here read all four points inside [start, limit)
    // and leave the position short of the loop end or the sample end, so
    // that they need neither wrap nor end checks. The frame of margin
    // covers the rounding of the summed steps, far below one step.
    if (position < static_cast<double>(start + 1))
        return 0;
    const double room = (static_cast<double>(limit) - 2.0 - position) / step;
    if (!(room >= 2.0))
        return 0;
    return static_cast<int>(std::min(room - 1.0, static_cast<double>(frames)));
}

void SoundFontVoice::SubVoice::PrefetchNextBlock(int frames) const
{
    // The four points of the next block's frames at the present step: from
    // one before the position to two past where the block ends, inside the
    // sample; a loop that wraps in between reads from its start again.
    const int64_t limit = ReadLimit();
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(position) - 1, start);
    const double ahead = position + step * static_cast<double>(frames) + 2.0;
    const int64_t last = static_cast<int64_t>(std::min(ahead, static_cast<double>(limit - 1)));
    if (first <= last)
        PrefetchSamples(data, first, last);
    if (Looping() && ahead >= static_cast<double>(loopEnd) && loopStart < loopEnd) {
        const double wrapped = std::min(ahead - static_cast<double>(loopEnd), static_cast<double>(loopEnd - loopStart));
        PrefetchSamples(data, loopStart, loopStart + static_cast<int64_t>(wrapped));
    }
}

// ---- voice -------------------------------------------------------------

SoundFontVoice::SubVoice* SoundFontVoice::Current()
{
    if (current_ < 0 || current_ >= kMaxSubVoices)
        return nullptr;
    if (current_ >= static_cast<int>(subVoices_.size()))
        subVoices_.resize(static_cast<size_t>(current_) + 1);
    return &subVoices_[static_cast<size_t>(current_)];
}

bool SoundFontVoice::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_SF2_VOICE_INDEX) {
        current_ = std::isfinite(value) ? static_cast<int>(std::clamp(value, -1.0f, 1.0e6f)) : -1;
        return true;
    }
    if (pid == id::PARAM_SF2_NUM_SUBVOICES) {
        active_ = std::isfinite(value) ? static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(kMaxSubVoices))) : 0;
        return true;
    }
    if (pid == id::PARAM_GEN_FREQUENCY || pid == id::PARAM_GEN_GAIN) {
        // The pitch arrives per sub-voice in cents and the gain already
        // holds the volume; taking these too would apply them twice.
        return true;
    }
    SubVoice* v = nullptr;
    switch (pid) {
    case id::PARAM_SF2_SAMPLE_RATE:
    case id::PARAM_SF2_SAMPLE_START:
    case id::PARAM_SF2_SAMPLE_END:
    case id::PARAM_SF2_SAMPLE_LOOP_START:
    case id::PARAM_SF2_SAMPLE_LOOP_END:
    case id::PARAM_SF2_SAMPLE_LOOP_MODE:
    case id::PARAM_SF2_PAN:
    case id::PARAM_SF2_FILTER_INVQ_LINEAR:
    case id::PARAM_SF2_GAIN:
    case id::PARAM_SF2_DELTA_PITCH:
    case id::PARAM_SF2_FILTER_CUTOFF:
        v = Current();
        if (v == nullptr || !std::isfinite(value))
            return true;
        break;
    default: return GeneratorUnit::SetFloat(pid, value);
    }
    switch (pid) {
    case id::PARAM_SF2_SAMPLE_RATE: v->sampleRate = value; break;
    case id::PARAM_SF2_SAMPLE_START: v->start = SampleIndex(value); break;
    case id::PARAM_SF2_SAMPLE_END: v->end = SampleIndex(value); break;
    case id::PARAM_SF2_SAMPLE_LOOP_START: v->loopStart = SampleIndex(value); break;
    case id::PARAM_SF2_SAMPLE_LOOP_END: v->loopEnd = SampleIndex(value); break;
    case id::PARAM_SF2_SAMPLE_LOOP_MODE: v->loopMode = static_cast<int>(std::lround(value)); break;
    case id::PARAM_SF2_PAN: v->pan = std::clamp(value, -1.0f, 1.0f); break;
    case id::PARAM_SF2_FILTER_INVQ_LINEAR: v->invQ = std::max(value, 1e-3f); break;
    case id::PARAM_SF2_GAIN: v->gain = std::max(value, 0.0f); break;
    case id::PARAM_SF2_DELTA_PITCH: v->deltaPitch = std::clamp(value, -12000.0f, 12000.0f); break;
    case id::PARAM_SF2_FILTER_CUTOFF: v->cutoff = std::max(value, 0.0f); break;
    default: break;
    }
    return true;
}

bool SoundFontVoice::SetPointer(uint32_t pid, const void* data)
{
    if (pid != id::PARAM_SF2_SAMPLE_DATA)
        return false;
    SubVoice* v = Current();
    if (v == nullptr || v->data == data)
        return true; // the same sample again keeps playing
    v->data = static_cast<const float*>(data);
    v->Restart();
    return true;
}

void SoundFontVoice::Release()
{
    for (SubVoice& v : subVoices_)
        v.released = true; // loop mode 3 plays on to the sample's end
}

bool SoundFontVoice::IsDone() const
{
    const int n = std::min(active_, static_cast<int>(subVoices_.size()));
    for (int i = 0; i < n; ++i) {
        const SubVoice& v = subVoices_[static_cast<size_t>(i)];
        if (v.data != nullptr && (triggerPending_ || !v.ended))
            return false;
    }
    return true;
}

void SoundFontVoice::PrepareBlock(SubVoice& v)
{
    if (v.cutoff != v.configuredCutoff || v.invQ != v.configuredInvQ) {
        v.filter.SetCoefficients(BiquadCoefficients::ForFilterType(1, v.cutoff, 1.0f / v.invQ, sampleRate_));
        v.configuredCutoff = v.cutoff;
        v.configuredInvQ = v.invQ;
    }
    if (v.deltaPitch != v.stepPitch) {
        v.step = std::exp2(static_cast<double>(v.deltaPitch) / 1200.0);
        v.stepPitch = v.deltaPitch;
    }
    if (v.pan != v.levelsPan || pan_ != v.levelsBalance) {
        // The sub-voice's constant-power pan, then the generator balance.
        const float angle = (v.pan + 1.0f) * 0.5f * kHalfPi;
        v.left = std::cos(angle) * std::min(1.0f, 1.0f - pan_);
        v.right = std::sin(angle) * std::min(1.0f, 1.0f + pan_);
        v.levelsPan = v.pan;
        v.levelsBalance = pan_;
    }
}

void SoundFontVoice::RenderEdgeFrame(SubVoice& v, const BlockLevels& l, float* stereo, int frame)
{
    const float y = v.filter.Process(v.Interpolated() * (l.from + l.slope * static_cast<float>(frame + 1)));
    stereo[2 * frame] += y * l.left;
    stereo[2 * frame + 1] += y * l.right;
    v.Advance(v.step);
}

void SoundFontVoice::RenderRun(SubVoice& v, const BlockLevels& l, float* stereo, int first, int count)
{
    // Copies in locals: stores to the output could otherwise alias the
    // members and force them back to memory on every frame.
    const float from = l.from, slope = l.slope;
    const float* const data = v.data;
    const double step = v.step;
    double position = v.position;
    const LowPass& f = v.filter;
    const double b0 = f.b0, b1 = f.b1, b2 = f.b2, a1 = f.a1, a2 = f.a2;
    // The low-pass of LowPass::Process with its sums regrouped: each output
    // is (b0·x + b1·x' + z2'') − a1·y', so what it waits for from the
    // output before is one product and one difference. The first frame
    // takes the stored state as it is; the state is stored back the same
    // way. Only the rounding of doubles differs, far below a float's.
    double xBefore = 0.0, yBefore = 0.0, z2Older = f.z2;
#if defined(__SSE2__)
    const __m128 levels = _mm_setr_ps(l.left, l.right, 0.0f, 0.0f);
#endif
    // One filtered output from one input, for every frame but the first.
    const auto filter = [&](double x) {
        const double y = ((b0 * x + b1 * xBefore) + z2Older) - a1 * yBefore;
        z2Older = b2 * xBefore - a2 * yBefore;
        xBefore = x;
        yBefore = y;
        return static_cast<float>(y);
    };
    const auto add = [&](int i, float out) {
        float* frame = stereo + 2 * (first + i);
#if defined(__SSE2__)
        AddPanned(frame, out, levels);
#else
        frame[0] += out * l.left;
        frame[1] += out * l.right;
#endif
    };
    const auto scalarInput = [&](int i) {
        const int64_t index = static_cast<int64_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(index));
        const float frameNumber = static_cast<float>(first + 1 + i);
        position += step;
        return static_cast<double>(CatmullRom(data + index, t) * (from + slope * frameNumber));
    };

    int i = 0;
    if (count > 0) {
        const double x = scalarInput(0);
        const double y = b0 * x + f.z1;
        xBefore = x;
        yBefore = y;
        add(0, static_cast<float>(y));
        i = 1;
    }
#if defined(__SSE2__)
    // Four frames at a time, one per lane, each lane doing exactly what the
    // single-frame form does: the same positions summed step by step, the
    // same weights and the same order of the four products' sum; their four
    // outputs go into the mix with two stores.
    const __m128 panLevels = _mm_movelh_ps(levels, levels);
    for (; i + 4 <= count; i += 4) {
        const double p0 = position, p1 = p0 + step, p2 = p1 + step, p3 = p2 + step;
        position = p3 + step;
        const __m128d lowPositions = _mm_setr_pd(p0, p1), highPositions = _mm_setr_pd(p2, p3);
        const __m128i lowIndices = _mm_cvttpd_epi32(lowPositions), highIndices = _mm_cvttpd_epi32(highPositions);
        const __m128 t = _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(lowPositions, _mm_cvtepi32_pd(lowIndices))),
                                       _mm_cvtpd_ps(_mm_sub_pd(highPositions, _mm_cvtepi32_pd(highIndices))));
        __m128 r0 = _mm_loadu_ps(data + _mm_cvtsi128_si32(lowIndices) - 1);
        __m128 r1 = _mm_loadu_ps(data + _mm_cvtsi128_si32(_mm_shuffle_epi32(lowIndices, 1)) - 1);
        __m128 r2 = _mm_loadu_ps(data + _mm_cvtsi128_si32(highIndices) - 1);
        __m128 r3 = _mm_loadu_ps(data + _mm_cvtsi128_si32(_mm_shuffle_epi32(highIndices, 1)) - 1);
        // Now r0 holds each frame's point before, r1 .. r3 the next three.
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        const auto weight = [&](float a, float b, float c, float d) {
            __m128 w = _mm_set1_ps(a);
            w = _mm_add_ps(_mm_mul_ps(w, t), _mm_set1_ps(b));
            w = _mm_add_ps(_mm_mul_ps(w, t), _mm_set1_ps(c));
            return _mm_add_ps(_mm_mul_ps(w, t), _mm_set1_ps(d));
        };
        const __m128 q0 = _mm_mul_ps(weight(-0.5f, 1.0f, -0.5f, 0.0f), r0);
        const __m128 q1 = _mm_mul_ps(weight(1.5f, -2.5f, 0.0f, 1.0f), r1);
        const __m128 q2 = _mm_mul_ps(weight(-1.5f, 2.0f, 0.5f, 0.0f), r2);
        const __m128 q3 = _mm_mul_ps(weight(0.5f, -0.5f, 0.0f, 0.0f), r3);
        const __m128 interpolated = _mm_add_ps(_mm_add_ps(q0, q2), _mm_add_ps(q1, q3));
        const float n = static_cast<float>(first + 1 + i);
        const __m128 frameNumbers = _mm_add_ps(_mm_set1_ps(n), _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f));
        const __m128 gains = _mm_add_ps(_mm_set1_ps(from), _mm_mul_ps(_mm_set1_ps(slope), frameNumbers));
        const __m128 inputs = _mm_mul_ps(interpolated, gains);
        // The filter's products of inputs alone, two frames per step: b0·x
        // + b1·x' and b2·x' for each frame, x' the frame before's input.
        const __m128d x01 = _mm_cvtps_pd(inputs), x23 = _mm_cvtps_pd(_mm_movehl_ps(inputs, inputs));
        const __m128d before01 = _mm_shuffle_pd(_mm_set1_pd(xBefore), x01, 0);
        const __m128d before23 = _mm_shuffle_pd(x01, x23, 1);
        const __m128d vb0 = _mm_set1_pd(b0), vb1 = _mm_set1_pd(b1), vb2 = _mm_set1_pd(b2);
        alignas(16) double feed[4], older[4];
        _mm_store_pd(feed, _mm_add_pd(_mm_mul_pd(vb0, x01), _mm_mul_pd(vb1, before01)));
        _mm_store_pd(feed + 2, _mm_add_pd(_mm_mul_pd(vb0, x23), _mm_mul_pd(vb1, before23)));
        _mm_store_pd(older, _mm_mul_pd(vb2, before01));
        _mm_store_pd(older + 2, _mm_mul_pd(vb2, before23));
        float y[4];
        for (int k = 0; k < 4; k++) {
            const double out = (feed[k] + z2Older) - a1 * yBefore;
            z2Older = older[k] - a2 * yBefore;
            yBefore = out;
            y[k] = static_cast<float>(out);
        }
        xBefore = _mm_cvtsd_f64(_mm_unpackhi_pd(x23, x23));
        const float y0 = y[0], y1 = y[1], y2 = y[2], y3 = y[3];
        // Each output times (left, right), added to its frame.
        float* frames = stereo + 2 * (first + i);
        const __m128 firstTwo = _mm_mul_ps(_mm_setr_ps(y0, y0, y1, y1), panLevels);
        const __m128 lastTwo = _mm_mul_ps(_mm_setr_ps(y2, y2, y3, y3), panLevels);
        _mm_storeu_ps(frames, _mm_add_ps(_mm_loadu_ps(frames), firstTwo));
        _mm_storeu_ps(frames + 4, _mm_add_ps(_mm_loadu_ps(frames + 4), lastTwo));
    }
#endif
    for (; i < count; i++)
        add(i, filter(scalarInput(i)));
    if (count > 0) {
        v.filter.z1 = (b1 * xBefore + z2Older) - a1 * yBefore;
        v.filter.z2 = b2 * xBefore - a2 * yBefore;
    }
    v.position = position;
}

void SoundFontVoice::RenderSubVoice(SubVoice& v, float* stereo, int frames)
{
    PrepareBlock(v);
    // The gain ramps across the block so that updates do not click.
    const float from = v.renderedGain < 0.0f ? v.gain : v.renderedGain;
    const BlockLevels levels{from, (v.gain - from) / static_cast<float>(frames), v.left, v.right};
    // Looping changes only on release, never inside a block.
    const int64_t limit = v.ReadLimit();
    for (int i = 0; i < frames && !v.ended;) {
        const int run = v.SafeRun(limit, frames - i);
        if (run > 0) {
            RenderRun(v, levels, stereo, i, run);
            i += run;
        } else {
            RenderEdgeFrame(v, levels, stereo, i);
            ++i;
        }
    }
    v.renderedGain = v.gain;
    if (!v.ended)
        v.PrefetchNextBlock(frames);
}

void SoundFontVoice::Render(float* stereo, int frames)
{
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    const int n = std::min(active_, static_cast<int>(subVoices_.size()));
    if (triggerPending_) {
        triggerPending_ = false;
        for (int i = 0; i < n; ++i)
            subVoices_[static_cast<size_t>(i)].Restart();
    }
    for (int i = 0; i < n; ++i) {
        SubVoice& v = subVoices_[static_cast<size_t>(i)];
        if (v.Playing())
            RenderSubVoice(v, stereo, frames);
    }
}

} // namespace oc
