#pragma once
// The band-limiting settings of a generator whose voice renders through a
// band-limited synthesis buffer: treble roll-off, bass cut and the cooldown
// that lets a released voice ring out of the buffer.
namespace ostra {

class ProjectBuffer;

class BlipBufferSettings {
public:
    static constexpr float DefaultTrebleAtt = 0.56f;
    static constexpr float DefaultTrebleFreq = 14000.0f;
    static constexpr float DefaultBassFreq = 16.0f;

    BlipBufferSettings() = default;
    BlipBufferSettings(bool cooldown, float trebleAtt, float trebleFreq, float bassFreq)
        : trebleAtt_(trebleAtt), trebleFreq_(trebleFreq), bassFreq_(bassFreq), cooldown_(cooldown)
    {
    }

    float TrebleAttenuation() const { return trebleAtt_; }
    void SetTrebleAttenuation(float value) { trebleAtt_ = value; }
    float TrebleFrequency() const { return trebleFreq_; }
    void SetTrebleFrequency(float value) { trebleFreq_ = value; }
    float BassFrequency() const { return bassFreq_; }
    void SetBassFrequency(float value) { bassFreq_ = value; }
    bool Cooldown() const { return cooldown_; }
    void SetCooldown(bool value) { cooldown_ = value; }

    void Serialize(ProjectBuffer& buffer);

    friend bool operator==(const BlipBufferSettings&, const BlipBufferSettings&) = default;

private:
    float trebleAtt_ = DefaultTrebleAtt;
    float trebleFreq_ = DefaultTrebleFreq;
    float bassFreq_ = DefaultBassFreq;
    bool cooldown_ = true;
};

} // namespace ostra
