#pragma once
// The stored values of a software FM generator, as a plain record so that
// the code that saves them and the generator class can live apart.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostra {

struct FMGeneratorValues {
    int32_t algorithm = 0;
    float lowPass = 8000.0f;
    float highPass = 16.0f;
    float lfoFreq = 6.0f;
    float pan = 0.0f;
    int32_t clipMode = 1;
    // One entry per operator, OP1 first.
    std::vector<float> levels;
    std::vector<float> feedbacks;
    std::vector<float> tremolos;
    std::vector<float> vibratos;
    std::vector<int32_t> octaves;
    std::vector<int32_t> semis;
    std::vector<float> cents;

    // Every operator at full level and nothing else set.
    void CreateOperatorArrays(int32_t numOperators);
};

} // namespace ostra
