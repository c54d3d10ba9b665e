#include "controls/Container.h"
#include "controls/window/ControlWindow.h"
#include "editors/frame/EditingContextLabel.h"
#include "editors/frame/EditorUtils.h"
#include "render/CommandList.h"
#include "render/DpiScaling.h"
#include "render/GraphicsBase.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

void EditorUtils::RenderEditingContextLabel(const Control& control, const EditingContextLabel& label)
{
    int32_t alpha = 0;
    RenderEditingContextLabel(control, label, alpha);
}

Point EditorUtils::RenderEditingContextLabel(const Control& control, const EditingContextLabel& label,
                                             int32_t& alpha)
{
    const int32_t margin = control.Dpi().ScaleForFont(20.0f);
    const Font* font = control.GetFonts().FontLarge;
    const Container* editor = control.ParentMajorControl();
    const ControlWindow* window = control.ParentWindow();
    const bool focused = window && editor && window->KeyboardFocusContainer() == editor;
    alpha = focused ? 255 : 128;
    const int32_t lineHeight = font->LineHeight();
    const int32_t y = label.BottomRight ? control.Height() - margin - lineHeight : margin;
    if (label.Names.empty())
        return Point(margin, y);

    CommandList& c = control.Graphics().DefaultCommandList();
    const Color grey = Theme::LightGreyColor1.Transparent(alpha);
    float x = float(margin);
    auto piece = [&](const std::string& text, Color color) {
        c.DrawText(text, font, x, float(y), color, TextLeft | TextDropShadow);
        x += float(font->MeasureString(text));
    };
    piece(label.Label, grey);
    piece(ParenthesisOpen, grey);
    for (size_t i = 0; i < label.Names.size(); ++i) {
        if (i > 0)
            piece(ArrowText, grey);
        const Color color = i < label.Colors.size() ? label.Colors[i] : Theme::LightGreyColor1;
        piece(label.Names[i], color.Transparent(alpha));
    }
    piece(ParenthesisClose, grey);
    return Point(margin, margin + lineHeight);
}

} // namespace ostra
