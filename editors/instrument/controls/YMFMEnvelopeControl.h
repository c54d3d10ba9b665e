#pragma once
// One Yamaha FM operator's envelope registers in a grid of parameter
// controls beside a view of the envelope shape they make.
#include <memory>
#include <vector>

#include "controls/Container.h"
#include "controls/parameters/IParameterCustomControl.h"
#include "editors/instrument/controls/NoActionParameterServices.h"
#include "editors/instrument/controls/YMEnvelopeShape.h"

namespace ostra {

class GridLayout;
class IParameterProvider;
class ParameterControlBuilder;
class ParameterInfo;
class YMFMGenerator;

class YMFMEnvelopeControl : public Container, public IParameterCustomControl {
public:
    class Viewport : public Control {
    public:
        Viewport(const ControlContext& ctx, YMFMEnvelopeControl& envCtrl);
        void OnRender(GraphicsBase& g) override;

    private:
        YMFMEnvelopeControl* envCtrl;
    };

    YMFMEnvelopeControl(const ControlContext& ctx, IParameterProvider* provider, const ParameterInfo& info);
    ~YMFMEnvelopeControl() override;

    int NumSlotsHeight() const override { return 3; }
    std::vector<Control*> SubControls() const override;

    // The operator's registers as the shape reads them, and their maxima.
    YMEnvelopeRegisters Registers() const;
    const YMEnvelopeMaxima& Maxima() const { return maxima; }
    Viewport* EnvelopeView() const { return view; }

private:
    void AddParameterControl(const ParameterInfo* info, int column, int row);
    Color InstrumentColor() const;

    YMFMGenerator* ymfm;
    const ParameterInfo* param;
    GridLayout* gridLayout = nullptr;
    Viewport* view = nullptr;
    YMEnvelopeMaxima maxima;
    // The builder's controls call back into it for their values, so it lives
    // as long as they do.
    NoActionParameterServices services;
    std::unique_ptr<ParameterControlBuilder> builder;
};

} // namespace ostra
