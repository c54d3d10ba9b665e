#pragma once
// One decoded mono sample of a bank. Its values stay at one address for
// the sample's whole life, so the sound engine may keep reading them by
// pointer while a voice plays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ostra {

class SoundFontSample {
public:
    SoundFontSample(std::string name, int32_t loopStart, int32_t loopEnd, int32_t sampleRate, int32_t rootKey,
                    int8_t pitchCorrection, std::vector<float> data);
    SoundFontSample(const SoundFontSample&) = delete;
    SoundFontSample& operator=(const SoundFontSample&) = delete;

    const std::string& Name() const { return name; }
    int32_t LoopStart() const { return loopStart; }
    int32_t LoopEnd() const { return loopEnd; }
    int32_t SampleRate() const { return sampleRate; }
    int32_t RootKey() const { return rootKey; }
    int8_t PitchCorrection() const { return pitchCorrection; }
    int32_t Length() const { return int32_t(data.size()); }
    const float* Data() const { return data.data(); }
    const std::vector<float>& Values() const { return data; }
    std::string ToString() const { return name; }

private:
    std::string name;
    int32_t loopStart;
    int32_t loopEnd;
    int32_t sampleRate;
    int32_t rootKey;
    int8_t pitchCorrection;
    const std::vector<float> data;
};

} // namespace ostra
