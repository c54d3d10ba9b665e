#pragma once
// What the toolbar's oscilloscope control draws: a black rounded panel, the
// latest trace (red just after clipping, fading to grey over a quarter of a
// second) or a flat middle line, and the audio engine's CPU load.
#include <span>
#include <string>

namespace ostra {

class CommandList;
class DpiScaling;
class Theme;
struct Fonts;
struct Color;

struct OscilloscopeView {
    std::span<const float> geometry; // x0, y0, x1, y1, ...; x in 0..1, y in -1..1
    double lastClipTime = -1000.0;
    double now = 0.0;
    float cpuUsage = -1.0f; // a fraction; negative hides the text
};

class OscilloscopeDrawing {
public:
    static constexpr float ClipFadeRate = 4.0f; // back to grey within 0.25 s

    static void Draw(CommandList& list, const Fonts& fonts, const Theme& theme, const DpiScaling& dpi, int width,
                     int height, int cornerRadius, const OscilloscopeView& view);
    static Color TraceColor(double lastClipTime, double now);
    // "CPU 12.5%", with "." whatever the locale.
    static std::string FormatCpuUsage(float usage);
};

} // namespace ostra
