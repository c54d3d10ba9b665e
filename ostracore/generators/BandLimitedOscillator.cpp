#include "generators/BandLimitedOscillator.h"

#include <algorithm>
#include <cmath>

#include "system/Ids.h"
#include "system/RenderBlock.h"

namespace oc {

BandLimitedOscillator::BandLimitedOscillator(float sampleRate)
    // Room for steps drawn up to a sample past the end of a full block.
    : SynthesisVoice(sampleRate), steps_(kBlock + 2)
{
}

bool BandLimitedOscillator::SetFloat(uint32_t pid, float value)
{
    if (pid == id::PARAM_OSC_INVERT && std::isfinite(value)) {
        const bool inverted = value != 0.0f;
        if (inverted != inverted_) {
            inverted_ = inverted;
            edgesChanged_ = true;
        }
        return true;
    }
    switch (pid) {
    case id::PARAM_BLIP_TREB_ATT:
    case id::PARAM_BLIP_TREB_FREQ:
    case id::PARAM_BLIP_HIGHPASS:
        filterDirty_ = true;
        break;
    default:
        break;
    }
    return SynthesisVoice::SetFloat(pid, value);
}

int BandLimitedOscillator::Synthesize(float* left, float* /*right*/, int n)
{
    if (filterDirty_) {
        filter_.Configure(bandLimit_, sampleRate_);
        filterDirty_ = false;
    }
    if (edgesChanged_)
        ResyncEdges();
    const double increment = static_cast<double>(frequency_) / sampleRate_;
    Draw(n, increment);
    steps_.Read(left, n);
    Shape(left, n, increment);
    if (n == kBlockFrames)
        filter_.ProcessWholeBlock(left);
    else
        filter_.ProcessBlock(left, n);
    return 1;
}

void BandLimitedOscillator::SetEdges(int count)
{
    const auto same = [](const Edge& a, const Edge& b) { return a.phase == b.phase && a.level == b.level; };
    if (count == edgeCount_ && std::equal(staged_.begin(), staged_.begin() + count, edges_.begin(), same))
        return; // re-sent values: nothing to redraw
    std::copy(staged_.begin(), staged_.begin() + count, edges_.begin());
    edgeCount_ = count;
    edgesChanged_ = true;
}

void BandLimitedOscillator::ResyncEdges()
{
    edgesChanged_ = false;
    if (edgeCount_ <= 0)
        return;
    cursor_ = 0;
    while (cursor_ < edgeCount_ && edges_[static_cast<size_t>(cursor_)].phase <= phase_)
        ++cursor_;
    // A changed shape may put a new level under the current phase.
    StepTo(0.0, EdgeLevelBefore(cursor_));
}

double BandLimitedOscillator::EdgeLevelBefore(int cursor) const
{
    const int k = cursor > 0 ? cursor - 1 : edgeCount_ - 1;
    return edges_[static_cast<size_t>(k)].level;
}

void BandLimitedOscillator::DrawEdges(int n, double increment)
{
    if (edgeCount_ <= 0) {
        for (int i = 0; i < n; ++i)
            AdvancePhase(increment);
        return;
    }
    // Most samples cross no edge: only those take the full walk. A sample
    // ends before the next edge and before the wrap when it ends before the
    // nearer of the two, so one comparison tells.
    const auto limit = [this] {
        return std::min(cursor_ < edgeCount_ ? edges_[static_cast<size_t>(cursor_)].phase : 2.0, 1.0);
    };
    double before = limit();
    // The phase stays in a register across the samples that cross nothing.
    double phase = phase_;
    // A rising phase is below the limit at the end of eight samples only
    // when it is at the end of each (each sum rounds at or above the one
    // before), so eight samples that cross nothing take one test: the same
    // additions, in the same order. Eight that cross something are walked
    // one at a time, in the same loop, so that the walk of a sample is
    // written (and inlined) once: dense edges, as a wave table's, cross
    // something in most groups.
    constexpr int kGroup = 8;
    const bool rising = increment >= 0.0;
    int oneByOneUntil = 0;
    for (int i = 0; i < n;) {
        if (rising && i >= oneByOneUntil && i + kGroup <= n) {
            double end = phase;
            for (int k = 0; k < kGroup; ++k)
                end += increment;
            if (end < before) {
                phase = end;
                i += kGroup;
                continue;
            }
            oneByOneUntil = i + kGroup;
        }
        const double end = phase + increment;
        if (end < before) {
            phase = end;
        } else {
            phase_ = phase;
            DrawEdgesInSample(i, increment);
            phase = phase_;
            before = limit();
        }
        ++i;
    }
    phase_ = phase;
}

void BandLimitedOscillator::DrawEdgesInSample(int sample, double increment)
{
    double start = phase_;
    double end = start + increment;
    const double perPhase = 1.0 / increment;
    for (;;) {
        while (cursor_ < edgeCount_ && edges_[static_cast<size_t>(cursor_)].phase <= end) {
            const Edge& e = edges_[static_cast<size_t>(cursor_)];
            StepTo(sample + (e.phase - start) * perPhase, e.level);
            ++cursor_;
        }
        if (end < 1.0)
            break;
        // Wrapped into the next period: measure times from the shifted start.
        start -= 1.0;
        end -= 1.0;
        cursor_ = 0;
    }
    phase_ = end;
}

void BandLimitedOscillator::AdvancePhase(double increment)
{
    phase_ += increment;
    if (phase_ >= 1.0)
        phase_ -= std::floor(phase_);
}

} // namespace oc
