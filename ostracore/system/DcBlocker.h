#pragma once
// One-pole high-pass on the master output that removes DC offset; a cut-off
// of 0 Hz turns it off.
namespace oc {

class DcBlocker {
public:
    void Configure(float frequency, float sampleRate);
    bool IsOn() const { return on_; }
    // Filters interleaved stereo frames in place.
    void Process(float* stereo, int frames);

private:
    // Frames filtered at a time by the recursion without flushing: one
    // render block.
    static constexpr int kRun = 32;

    // A run of kRun frames with the flush left out of the recursion, which
    // it then only rarely changes; false, with the run and the state
    // untouched, when the flush would have changed a value.
    bool ProcessRunUnflushed(float* stereo);
    // The recursion with the flush at every step.
    void ProcessRunFlushing(float* stereo, int frames);

    bool on_ = false;
    double pole_ = 0.0;
    double lastIn_[2] = {0.0, 0.0};
    double lastOut_[2] = {0.0, 0.0};
};

} // namespace oc
