#pragma once
// Plays a Yamaha FM chip voice. Per-operator parameters share one native
// id per kind; the native side applies them to the operator selected last,
// so the state selects an operator only when it differs from the last one.
// Whether the voice has faded out is the chip's own knowledge.
#include <cstdint>

#include "engine/states/GeneratorState.h"

namespace ostra {

class YMFMGeneratorState final : public GeneratorState {
public:
    YMFMGeneratorState(VoiceState* voiceState, Generator* generator);

    void UpdateNativeParameter(const ParameterInfo& parameter, ParameterControlGroup group) override;
    bool IsDonePlaying() const override;

    int32_t LastOpIndex() const { return lastOpIndex; }

protected:
    void UpdateDrivenNativeParameters() override;

private:
    void SelectOperatorOf(int32_t op)
    {
        if (op >= 0 && op != lastOpIndex) {
            SendGeneratorParameter(OstraCore::PARAM_YMFM_OP_INDEX, float(op));
            lastOpIndex = op;
        }
    }

    int32_t lastOpIndex = -1;
};

} // namespace ostra
