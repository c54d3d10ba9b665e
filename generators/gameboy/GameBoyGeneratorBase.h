#pragma once
// What the three handheld channels share: hard panning (the chip can only
// route a channel to the left, the right or both outputs) and band-limiting
// settings.
#include <cstdint>

#include "model/instruments/BlipBufferSettings.h"
#include "model/instruments/Generator.h"
#include "model/instruments/IBlipBufferGenerator.h"

namespace ostra {

class GameBoyGeneratorBase : public Generator, public IBlipBufferGenerator {
public:
    // -1 left, 0 both, 1 right.
    int32_t GameBoyHardPan() const { return pan_; }
    // Clamps to -1..1.
    void SetGameBoyHardPan(int32_t value);
    ostra::BlipBufferSettings& BlipBufferSettings() override { return blipSettings_; }
    const ostra::BlipBufferSettings& BlipBufferSettings() const { return blipSettings_; }

    void SerializeParameterValues(ProjectBuffer& buffer) override;

protected:
    GameBoyGeneratorBase();
    GameBoyGeneratorBase(ostra::Instrument* instrument, int32_t id);

    // An ADSR envelope on the "Envelope" parameter; called by each kind's
    // constructor, once its parameter set is its own.
    void CreateDefaultEnvelope();

private:
    ostra::BlipBufferSettings blipSettings_;
    int32_t pan_ = 0;
};

} // namespace ostra
