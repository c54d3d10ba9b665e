#pragma once
// The reverb's room: its size, damping and stereo width as a picture.
#include "controls/Control.h"
#include "controls/parameters/IParameterCustomControl.h"
#include "editors/instrument/controls/RoomPicture.h"

namespace ostra {

class FreeverbEffect;
class IParameterProvider;
class ParameterInfo;

class FreeverbControl : public Control, public IParameterCustomControl {
public:
    static constexpr float MaxWonkiness = kRoomMaxWonkiness;

    FreeverbControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);

    void OnRender(GraphicsBase& g) override;

private:
    IParameterProvider* provider;
    FreeverbEffect* freeverb;
    // Refilled each frame; kept to reuse its storage.
    RoomPicture picture;
};

} // namespace ostra
