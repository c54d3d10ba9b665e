#pragma once
// Base of the oscillators drawn through band-limited steps: a phase running
// at the generator's frequency, an output level tracked exactly as drawn,
// and the band-limiting output filter. Piecewise-constant shapes are given as
// a table of edges (phase where a level starts, and that level); continuous
// shapes move the level sample by sample.
#include <array>

#include "dsp/BandLimitFilter.h"
#include "dsp/BandLimitedSteps.h"
#include "generators/SynthesisVoice.h"

namespace oc {

class BandLimitedOscillator : public SynthesisVoice {
public:
    explicit BandLimitedOscillator(float sampleRate);
    bool SetFloat(uint32_t id, float value) override;

protected:
    static constexpr int kMaxEdges = 256;
    struct Edge {
        double phase; // 0 <= phase < 1, ascending
        double level;
    };

    // Draws n samples of the shape into the step buffer; phase_ holds the
    // phase at the start of the block and must hold the phase at its end.
    virtual void Draw(int n, double increment) = 0;
    // Runs on the drawn block before the output filter.
    virtual void Shape(float* /*block*/, int /*n*/, double /*increment*/) {}

    // Walks the edge table across n samples, placing a step at each edge
    // crossed, and advances the phase.
    void DrawEdges(int n, double increment);
    // A kind writes its edges into Edges(), then calls SetEdges; when they
    // differ from the ones playing, the next block starts from them.
    void SetEdges(int count);
    Edge* Edges() { return staged_.data(); }
    // Moves the drawn level to `level`, band-limited, at a fractional time
    // inside the block.
    void StepTo(double time, double level)
    {
        const float delta = static_cast<float>(level - drawn_);
        if (delta == 0.0f)
            return;
        steps_.AddStep(time, delta);
        drawn_ += delta;
    }
    // The same, by a change relative to the level drawn so far.
    void StepBy(double time, double delta) { StepTo(time, drawn_ + delta); }
    // Moves the drawn level to `level` within sample `sample` (no edge).
    void SmoothTo(int sample, double level)
    {
        const float delta = static_cast<float>(level - drawn_);
        if (delta == 0.0f)
            return;
        steps_.AddSmooth(sample, delta);
        drawn_ += delta;
    }
    // Block forms for kinds that track the drawn level themselves: a step
    // that leaves the tracked level alone, and a run of smooth moves, one
    // per sample, after which the drawn level is `drawn`.
    double Drawn() const { return drawn_; }
    void PlaceStep(double time, float delta) { steps_.AddStep(time, delta); }
    void SmoothRun(const float* deltas, int n, double drawn)
    {
        steps_.AddSmoothRun(0, deltas, n);
        drawn_ = drawn;
    }
    void AdvancePhase(double increment);

    double Sign() const { return inverted_ ? -1.0 : 1.0; }
    bool Inverted() const { return inverted_; }
    double phase_ = 0.0;

private:
    int Synthesize(float* left, float* right, int n) override;
    void ResyncEdges();
    [[gnu::always_inline]] inline void DrawEdgesInSample(int sample, double increment);
    double EdgeLevelBefore(int cursor) const;

    BandLimitedSteps steps_;
    BandLimitFilter filter_;
    bool filterDirty_ = true;
    bool inverted_ = false;
    double drawn_ = 0.0;
    std::array<Edge, kMaxEdges> edges_{};
    std::array<Edge, kMaxEdges> staged_{};
    int edgeCount_ = 0;
    int cursor_ = 0; // first edge whose phase lies after phase_
    bool edgesChanged_ = true;
};

} // namespace oc
