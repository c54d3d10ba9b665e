/*
 * Draws a framed box with a class name in it, and logs a warning from the constructor when that
 * name turns up for the first time.
 */
#include "controls/parameters/PlaceholderCustomControl.h"

#include <set>

#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

void WarnOnce(const std::string& className)
{
    // Shared by all instances and kept until the program ends, so rebuilding a view does not
    // repeat its warnings.
    static std::set<std::string> warned;
    // The second member of the result is true only if the name was not yet in the set.
    if (warned.insert(className).second)
        Log::LogMessage(LogSeverity::Warning, "Custom parameter control not available: " + className);
}

} // namespace

PlaceholderCustomControl::PlaceholderCustomControl(const ControlContext& ctx, std::string name)
    : Control(ctx), className(std::move(name))
{
    WarnOnce(className);
}

void PlaceholderCustomControl::OnRender(GraphicsBase& g)
{
    CommandList& c = g.DefaultCommandList();
    const Color line = Color::Lerp(Theme::LightGreyColor1, Theme::DarkGreyColor2, 128);
    c.FillAndDrawRoundedRectangle(ClientRectangle(), GetTheme().CornerRadius, Theme::DarkGreyColor1, line);
    c.DrawText(className, GetFonts().FontMedium, 0.0f, 0.0f, line, TextMiddleCenter | TextEllipsis, float(width),
               float(height));
}

} // namespace ostra
