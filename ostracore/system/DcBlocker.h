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
    bool on_ = false;
    double pole_ = 0.0;
    double lastIn_[2] = {0.0, 0.0};
    double lastOut_[2] = {0.0, 0.0};
};

} // namespace oc
