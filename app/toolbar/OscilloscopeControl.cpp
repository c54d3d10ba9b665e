#include "app/toolbar/OscilloscopeControl.h"

#include "app/OstraStudio.h"
#include "platform/Platform.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/oscilloscope/OscilloscopeDrawing.h"

namespace ostra {

OscilloscopeControl::OscilloscopeControl(const ControlContext& ctx)
    : Control(ctx), cornerRadius(Dpi().ScaleForWindow(4))
{
}

void OscilloscopeControl::OnRender(GraphicsBase& g)
{
    OscilloscopeView view;
    if (OstraStudio* app = OstraStudio::StaticInstance) {
        view.geometry = app->GetOscilloscopeGeometry(view.lastClipTime);
        view.cpuUsage = app->AverageCpuUsage();
    }
    view.now = Platform::TimeSeconds();
    OscilloscopeDrawing::Draw(g.DefaultCommandList(), GetFonts(), GetTheme(), Dpi(), Width(), Height(), cornerRadius,
                              view);
}

} // namespace ostra
