#pragma once
// One band-limited output shared by the chip voices of a synth whose output
// filters are set alike. Each voice draws its DAC changes here, scaled by its
// pan and level, instead of into a step buffer and filters of its own; the
// sum is integrated and filtered once. The filters are linear, so this is
// the sum of the voices' own filtered outputs up to rounding.
//
// Centred voices draw into one mono buffer, heard on both sides; panned
// voices into a left and a right one. The left filter hears mono + left, the
// right one mono + right.
#include "dsp/BandLimitFilter.h"
#include "dsp/BandLimitFilterOfChanges.h"
#include "dsp/BandLimitedSteps.h"
#include "dsp/DenseBandLimitedSteps.h"
#include "system/GeneratorUnit.h"
#include "system/RenderBlock.h"

namespace oc {

// How one voice reaches a shared output: the scale of its mono, left and
// right steps (a centred voice draws mono only).
struct SharedOutputGains {
    float mono = 0.0f, left = 0.0f, right = 0.0f;
};

class SharedBandLimitedOutput {
public:
    // The longest block Read may be asked for.
    static constexpr int kMaxFrames = 64;
    // Once only cooling voices are left, a block below this (-100 dB) with
    // no step under way ends them, as it ends a chip voice's own cooldown.
    static constexpr float kSilence = 1e-5f;

    SharedBandLimitedOutput() = default;

    bool Matches(const BandLimitSettings& s) const
    {
        return s.trebleAttenuation == settings_.trebleAttenuation && s.trebleFrequency == settings_.trebleFrequency
               && s.highPassFrequency == settings_.highPassFrequency;
    }
    // Takes the settings of its first voice; only while no voice uses it.
    void Configure(const BandLimitSettings& settings, float sampleRate);

    void AddStep(double time, float delta, const SharedOutputGains& g)
    {
        if (g.mono != 0.0f) {
            mono_.AddStep(time, delta * g.mono);
            return;
        }
        left_.AddStep(time, delta * g.left);
        right_.AddStep(time, delta * g.right);
        panned_ = true;
    }
    void AddSmooth(int sample, float delta, const SharedOutputGains& g)
    {
        if (g.mono != 0.0f) {
            mono_.AddSmooth(sample, delta * g.mono);
            return;
        }
        left_.AddSmooth(sample, delta * g.left);
        right_.AddSmooth(sample, delta * g.right);
        panned_ = true;
    }
    // AddStep for each change of a run of chip samples starting from
    // `from`, keeping the area under the levels in `area`.
    //
    // The centred voices of a chord started together put out their runs at
    // the same chip-sample times; such runs are held and drawn once, as the
    // sum of their scaled levels, when the block is read (the drawing is
    // linear). Each voice still keeps its own area.
    void AddStepRun(const DenseRun& run, float from, const SharedOutputGains& g, DenseArea& area)
    {
        if (g.mono != 0.0f) {
            if (Hold(run, from, g.mono))
                DenseBandLimitedSteps::AddArea(run, from, area);
            else
                DenseBandLimitedSteps::Draw(mono_, run, from, g.mono, &area);
            return;
        }
        DenseBandLimitedSteps::Draw(left_, run, from, g.left, &area);
        if (DenseBandLimitedSteps::Draw(right_, run, from, g.right) > 0)
            panned_ = true;
    }
    // Moves a voice's standing level from one set of scales to another at
    // the start of the block: a pan or level change is a step of its own.
    // A voice filtered on its own would change its level after the bass cut,
    // which has taken out the voice's slow part (`slowLevel`, the level as
    // the bass cut's low-pass sees it); drawn here, the bass cut would see
    // that part move and answer with a thump. So the answer is taken back
    // after the filter, decaying as the bass cut's does.
    void Restate(const SharedOutputGains& from, const SharedOutputGains& to, float level, float slowLevel);
    // The factor the bass cut's low-pass keeps of its state over `frames`
    // samples (1 without a bass cut).
    float SlowDecay(int frames) const
    {
        return frames == kBlockFrames ? frameDecay_ : PartialDecay(frames);
    }

    // Adds `frames` filtered stereo frames to `stereo`. With `measure`,
    // returns the largest magnitude added (else 0).
    float ReadAdd(float* stereo, int frames, bool measure) { return Read(stereo, frames, measure, false); }
    // ReadAdd into a block that holds nothing yet: the same bits as adding
    // to a cleared block (a -0.0 becomes +0.0), without clearing it and
    // reading it back first.
    float ReadInto(float* stereo, int frames, bool measure) { return Read(stereo, frames, measure, true); }
    // True while steps already drawn still reach into coming blocks.
    bool Pending() const { return heldRuns_ > 0 || mono_.Pending() || left_.Pending() || right_.Pending(); }
    // Back to silence, for an output whose voices have all stopped.
    void Reset();

    // Voices drawing here; an output with none is free for other settings.
    int members = 0;
    // Whether a playing voice drew here in the block being rendered: set by
    // the synth as its voices draw, cleared as it reads the block.
    bool drawnThisBlock = false;

    // Runs of centred voices held for drawing together: as many different
    // start times per block as this, each at most kHeldLength chip samples
    // (a run that finds no room is drawn at once).
    static constexpr int kHeldRuns = 8;
    static constexpr int kHeldLength = 64;

private:
    // The sum of the runs at one set of chip-sample times, each scaled by
    // its voice's gain. A run held alone keeps its levels and scale as
    // given, so that it draws as it would have on its own.
    struct HeldRun {
        DenseRun times;
        float from = 0.0f;
        float scale = 1.0f;
        // False while the only run at these times was drawn at once.
        bool holding = false;
        float levels[kHeldLength];
    };
    // Holds a run with the others at its times; false when the caller is
    // to draw it at once.
    bool Hold(const DenseRun& run, float from, float scale);
    static void Start(HeldRun& h, const DenseRun& run, float from, float scale);
    void DrawHeldRuns();
    HeldRun held_[kHeldRuns];
    int heldRuns_ = 0;
    // Whether a run has joined another in this block, and did in the last.
    bool joined_ = false, holdFirst_ = false;

    BandLimitSettings settings_{};
    BandLimitedSteps mono_{kMaxFrames}, left_{kMaxFrames}, right_{kMaxFrames};
    // The filters are linear, so the mono part has a filter of its own and
    // is added to both sides after it; a synth of centred voices filters once.
    BandLimitFilter monoFilter_, leftFilter_, rightFilter_;
    // With the bass cut on, the filters run on the level's changes instead.
    BandLimitFilterOfChanges monoChanges_, leftChanges_, rightChanges_;
    // Whether a panned voice has drawn since the last reset.
    bool panned_ = false;
    // With `into`, `stereo` holds nothing yet and is written instead of
    // added to.
    float Read(float* stereo, int frames, bool measure, bool into);
    // Read with `measure`, through a block of the output's own: apart, so
    // that the usual read sets up no room for it.
    [[gnu::noinline]] float ReadMeasuring(float* stereo, int frames, bool into);
    template <bool kInto>
    [[gnu::always_inline]] inline void AddBlock(float* stereo, int frames);
    // The bass cut's block added to `stereo`, or written into it while it
    // holds nothing; the latter returns whether it still does (no part drew).
    void AddBlockOfChanges(float* stereo, int frames);
    bool WriteBlockOfChanges(float* stereo, int frames);
    bool WriteWholeBlockOfChanges(float* stereo);
    template <bool kInto>
    bool AddChanges(float* stereo, int frames);
    template <bool kTreble, bool kBass, bool kInto>
    void AddMono(float* stereo, int frames);
    void TakeBackAfterFilters(float* stereo, int frames);
    // The bass cut's pole, 0 without one; its decay over one audio frame.
    float PartialDecay(int frames) const;
    float bassPole_ = 0.0f;
    float frameDecay_ = 1.0f;
    // What Restate takes back after the filters, decaying by the pole.
    float afterLeft_ = 0.0f, afterRight_ = 0.0f;
};

// The scales for a voice at `pan` (balance law) with hard pan -1 left only,
// 0 both, 1 right only, times `level`.
SharedOutputGains SharedGains(float pan, int hardPan, float level);

} // namespace oc
