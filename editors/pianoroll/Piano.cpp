/*
 * Draws the keyboard and turns pointer presses into held notes or panning. Key rectangles come
 * from the integer sizes set in UpdateZoomStuff and from scrollX, and drawing and hit testing
 * share them, so a key is hit where it is seen. A press starts one of two captures: DesktopPan
 * over a pan gap, otherwise DesktopPlay, which drives touch slot 0 through ProcessPianoTouch. Each
 * slot in touchNotes holds one note or -1, and note values are 12 + 12 * octave + key.
 */
#include "editors/pianoroll/Piano.h"

#include <algorithm>
#include <cmath>

#include "app/OstraStudio.h"
#include "editors/pianoroll/HeldNotes.h"
#include "editors/pianoroll/KeyboardReadback.h"
#include "platform/log/Log.h"
#include "render/CommandList.h"
#include "render/GraphicsBase.h"
#include "render/TextFlags.h"
#include "render/Theme.h"
#include "render/text/Fonts.h"

namespace ostra {

namespace {

constexpr int32_t LastOctave = 8;
constexpr int32_t BlackKeys[] = {1, 3, 6, 8, 10};
constexpr int32_t WhiteKeys[] = {0, 2, 4, 5, 7, 9, 11};

// Under the default rounding mode ties go to the even neighbour, so 22.5 becomes 22.
int32_t RoundHalfEven(double v) { return int32_t(std::nearbyint(v)); }

// Rounds down for a positive divisor, where plain division would round towards zero. FloorDiv(-1,
// 315) is -1, so a point just left of the first key does not fall into octave 0.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

Piano::Piano(const ControlContext& ctx)
    : PianoPane(ctx),
      desktopPan(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DesktopPan(e, s); },
          CaptureUpdateOnPointerMove | CaptureEndOnPointerUp, {}, "DesktopPan"),
      desktopPlay(
          *this, [this](PointerEventArgs& e, CaptureOperationState s, float) { DesktopPlay(e, s); },
          CaptureUpdateOnPointerMove | CaptureEndOnPointerUp, {}, "DesktopPlay")
{
    // The array has no initializer in the class, and zero would count as a held note.
    touchNotes.fill(-1);
    bmpMobilePianoDrag = Graphics().GetTextureAtlasRef("PianoDrag");
    RequestTickEnabled(true);
    UpdateZoomStuff(true);
}

float Piano::ClampZoomX(float z) { return std::clamp(z, ZoomMinX, ZoomMaxX); }

// The white key is rounded first and the larger sizes are multiples of it, so the keys tile
// without gaps. At window scale 1 and zoom 2.25 a white key is 45 pixels, a black key 36, an
// octave 315 and all 63 white keys 2835.
void Piano::UpdateZoomStuff(bool centre)
{
    const double s = double(Dpi().Window()) * double(zoomX);
    whiteKeySizeX = RoundHalfEven(DefaultWhiteKeySizeX * s);
    blackKeySizeX = RoundHalfEven(DefaultBlackKeySizeX * s);
    octaveSizeX = 7 * whiteKeySizeX;
    SetAndMarkDirty(virtualSizeX, 63 * whiteKeySizeX);
    // Setting the same scroll again fits it to the limits of the new width.
    SetScrollX(scrollX);
    if (centre)
        SetScrollX((virtualSizeX - Width()) / 2);
}

void Piano::SetZoomX(float z)
{
    zoomX = ClampZoomX(z);
    UpdateZoomStuff(false);
    MarkDirty();
}

// Keeps the point under x in place by preserving its fraction of the total width. With x 100,
// scroll 530 and a width going from 1260 to 2520, the fraction is 630 / 1260, so the new scroll is
// 1260 - 100 = 1160. The old scroll and width must be read before SetZoomX changes them.
void Piano::ZoomXAtLocation(int32_t x, float factor)
{
    const double s = scrollX, v = virtualSizeX;
    SetZoomX(factor * zoomX);
    SetScrollX(RoundHalfEven((x + s) / v * virtualSizeX - x));
}

// Centring gives a negative scroll: 1260 pixels of keys in a 1500 pixel control give -120, which
// makes the first key start at x 120.
void Piano::SetScrollX(int32_t x)
{
    // Narrower than the control: centred, whatever was asked.
    if (virtualSizeX < Width())
        x = -(Width() - virtualSizeX) / 2;
    else
        x = std::clamp(x, 0, virtualSizeX - Width());
    SetAndMarkDirty(scrollX, x);
}

void Piano::OnResize(ResizeEventArgs&)
{
    UpdateZoomStuff(false);
    if (ParentWindow()) {
        const Rectangle r = WindowRectangle();
        Log::LogMessage(LogSeverity::Info, "Piano: strip " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                               std::to_string(r.width) + "x" + std::to_string(r.height));
    }
}

bool Piano::IsBlackKey(int32_t key)
{
    return key == 1 || key == 3 || key == 6 || key == 8 || key == 10;
}

// A black key straddles the right edge of the white key before it: with sizes 45 and 36, C sharp
// covers 27 to 63. White rectangles keep their full height beneath it, so the two kinds overlap
// and callers must give black keys precedence.
Rectangle Piano::GetKeyRectangle(int32_t octave, int32_t key) const
{
    const int32_t x = octave * octaveSizeX + WhiteKeyIndex(key) * whiteKeySizeX - scrollX;
    if (IsBlackKey(key))
        return Rectangle(x + whiteKeySizeX - blackKeySizeX / 2, 0, blackKeySizeX, Height() / 2);
    return Rectangle(x, 0, whiteKeySizeX, Height());
}

// Expects values from 12 up; 60 is key 0 of octave 4. The value 120 gives the position just past
// the last key, which RenderPiano uses as the right end.
Rectangle Piano::GetKeyRectangle(int32_t noteValue) const
{
    return GetKeyRectangle((noteValue - 12) / 12, (noteValue - 12) % 12);
}

Rectangle Piano::GetPanRectangle(int32_t octave, int32_t which) const
{
    // The last octave has no C sharp above it.
    if (octave == LastOctave && which == 1)
        return Rectangle();
    // Gap 0 runs from D sharp to F sharp, gap 1 from A sharp to the C sharp of the next octave.
    // With white keys of 45 and black keys of 36, the first gap of an unscrolled octave 0 spans
    // 108 to 162.
    const Rectangle left = GetKeyRectangle(octave, which == 0 ? 3 : 10);
    const Rectangle right = which == 0 ? GetKeyRectangle(octave, 6) : GetKeyRectangle(octave + 1, 1);
    return Rectangle(left.Right(), 0, right.x - left.Right(), Height() / 2);
}

bool Piano::IsPointInPanRectangle(Point p) const
{
    for (int32_t o = 0; o <= LastOctave; o++)
        for (int32_t which = 0; which < 2; which++)
            if (GetPanRectangle(o, which).Contains(p))
                return true;
    return false;
}

int32_t Piano::GetPianoNote(Point p) const
{
    if (octaveSizeX <= 0)
        return -1;
    // One octave is enough to search, because no black key crosses an octave boundary.
    const int32_t o = FloorDiv(p.x + scrollX, octaveSizeX);
    if (o < 0 || o > LastOctave)
        return -1;
    // Above or below the keys counts as the nearest row of them.
    const Point q(p.x, std::clamp(p.y, 0, std::max(Height() - 1, 0)));
    // Black keys are tested first, since the white rectangles also contain these points.
    for (int32_t k : BlackKeys)
        if (GetKeyRectangle(o, k).Contains(q))
            return 12 + 12 * o + k;
    for (int32_t k : WhiteKeys)
        if (GetKeyRectangle(o, k).Contains(q))
            return 12 + 12 * o + k;
    return -1;
}

// Ignores -1 and any note a slot already holds. Each sounding note therefore has a single slot,
// whose release stops it.
void Piano::TryPressNote(int32_t touch, int32_t note)
{
    if (note < 0 || std::find(touchNotes.begin(), touchNotes.end(), note) != touchNotes.end())
        return;
    HeldNotes::Press(note);
    touchNotes[size_t(touch)] = note;
    MarkDirty();
}

void Piano::ReleaseNote(int32_t touch)
{
    int32_t& note = touchNotes[size_t(touch)];
    if (note < 0)
        return;
    HeldNotes::Release(note);
    note = -1;
    MarkDirty();
}

void Piano::ProcessPianoTouch(Point p, int32_t touch, TouchEventMode mode)
{
    if (touch < 0 || touch >= TouchPoints)
        return;
    if (mode == TouchEventMode::Release) {
        ReleaseNote(touch);
        return;
    }
    const int32_t n = GetPianoNote(p);
    if (mode == TouchEventMode::Move) {
        // Moving within the same key must not strike it again. On a change the old note is
        // released before the new one starts, and leaving the keys gives -1, which leaves the slot
        // silent.
        if (n == touchNotes[size_t(touch)])
            return;
        ReleaseNote(touch);
    } else {
        touchNotes[size_t(touch)] = -1;
    }
    TryPressNote(touch, n);
}

int32_t Piano::NumValidTouches() const
{
    return int32_t(std::count_if(touchNotes.begin(), touchNotes.end(), [](int32_t n) { return n >= 0; }));
}

void Piano::OnPointerDown(PointerEventArgs& e)
{
    if (!e.Left() || e.Handled())
        return;
    // The pan gaps cover only the upper half, so the white keys under them still play from their
    // lower half.
    StartCaptureOperation(e, IsPointInPanRectangle(e.Position()) ? &desktopPan : &desktopPlay);
}

void Piano::DesktopPlay(PointerEventArgs& e, CaptureOperationState state)
{
    switch (state) {
    case CaptureOperationState::Starting:
        ProcessPianoTouch(e.Position(), 0, TouchEventMode::Press);
        break;
    case CaptureOperationState::Updating:
        ProcessPianoTouch(e.Position(), 0, TouchEventMode::Move);
        break;
    // Every other state releases the note, so a capture that ends in some other way does not leave
    // it sounding.
    default:
        ProcessPianoTouch(e.Position(), 0, TouchEventMode::Release);
        break;
    }
}

void Piano::DesktopPan(PointerEventArgs& e, CaptureOperationState state)
{
    // Starting only records the pointer. After that the keys follow it: moving from x 100 to 90
    // adds 10 to the scroll.
    if (state == CaptureOperationState::Updating || state == CaptureOperationState::Ending)
        SetScrollX(scrollX + lastPanX - e.X());
    lastPanX = e.X();
}

void Piano::OnRender(GraphicsBase& g)
{
    const OstraStudio* app = OstraStudio::StaticInstance;
    RenderPiano(g, app ? app->GetActiveInstrument() : nullptr);
}

void Piano::RenderPiano(GraphicsBase& g, const Instrument* instrument)
{
    if (octaveSizeX <= 0)
        return;
    // Only octaves near the visible range are drawn. The last one is rounded up, so an octave just
    // past the right edge may be included: scroll 300 and width 700 with octaves of 315 give 0 to
    // 4.
    const int32_t first = std::clamp(FloorDiv(scrollX, octaveSizeX), 0, LastOctave);
    const int32_t last =
        std::clamp(-FloorDiv(-(scrollX + Width()), octaveSizeX), 0, LastOctave);
    const float w = float(Width()), h = float(Height());
    g.BackgroundCommandList().FillRectangleGradient(0.0f, 0.0f, w, h, Theme::LightGreyColor1.Darken(20),
                                                    Theme::LightGreyColor1, true, h);
    CommandList& c = g.DefaultCommandList();

    std::array<Color, 120> colors{};
    const bool hasColors = ReadKeyColors(instrument, colors);
    const HeldKeys held = ReadHeldKeys();
    for (int32_t o = first; o <= last; o++)
        for (int32_t k : WhiteKeys) {
            const int32_t note = 12 + 12 * o + k;
            // Zero alpha marks a key without a colour of its own.
            if (hasColors && colors[note].A() != 0)
                c.FillRectangle(GetKeyRectangle(o, k), Color::FromArgb(0xA0, colors[note]));
            if (held.Contains(note))
                c.FillRectangle(GetKeyRectangle(o, k), Color(0, 0, 0, 0x5C));
        }
    // Drawn in a second pass, so that the black keys land on top of the white ones and their
    // tints.
    for (int32_t o = first; o <= last; o++)
        for (int32_t k : BlackKeys) {
            const int32_t note = 12 + 12 * o + k;
            const bool tinted = hasColors && colors[note].A() != 0;
            Color color = Theme::DarkGreyColor3;
            // The tint is darkened by 92 per channel and stops at zero: 200, 60, 100 becomes 108,
            // 0, 8.
            if (tinted)
                color = Color(std::max(colors[note].R() - 92, 0), std::max(colors[note].G() - 92, 0),
                              std::max(colors[note].B() - 92, 0), colors[note].A());
            if (held.Contains(note))
                color = Color::Lerp(color, Theme::WhiteColor, 48);
            const int radius = GetTheme().CornerRadius;
            if (tinted)
                c.FillAndDrawRoundedRectangle(GetKeyRectangle(o, k), radius, color, Theme::BlackColor,
                                              RoundedRectangleSides::BottomOnly);
            else
                c.FillRoundedRectangle(GetKeyRectangle(o, k), radius, color, RoundedRectangleSides::BottomOnly);
        }

    for (int32_t o = first; o <= last; o++)
        for (int32_t k : WhiteKeys) {
            const float x = float(GetKeyRectangle(o, k).x);
            // No black key covers the left edge of C and F.
            c.DrawLine(x, (k == 0 || k == 5) ? 0.0f : float(Height() / 2), x, h, Theme::BlackColor);
        }
    // The loop above draws left edges only, so the last key needs its right edge drawn here.
    const float end = float(GetKeyRectangle(120).x);
    c.DrawLine(end, 0.0f, end, h, Theme::BlackColor);
    c.DrawLine(0.0f, 0.0f, w, 0.0f, Theme::BlackColor);

    const Font* font = GetFonts().FontSmall;
    const int margin = GetTheme().MarginMedium;
    if (font)
        for (int32_t o = first; o <= last; o++) {
            const Rectangle key = GetKeyRectangle(o, 0);
            c.DrawText("C" + std::to_string(o), font, float(key.x), float(key.Bottom() - font->LineHeight() - margin),
                       Theme::BlackColor, TextTopCenter, float(key.width));
        }
    // These texts sit one line above the octave labels, so a C key can show both.
    if (font && ComputerKeyTextsShown())
        for (int32_t o = first; o <= last; o++)
            for (int32_t k = 0; k < 12; k++)
                if (std::optional<std::string> text = ComputerKeyText(12 + 12 * o + k)) {
                    const Rectangle key = GetKeyRectangle(o, k);
                    c.DrawText(*text, font, float(key.x), float(key.Bottom() - margin - 2 * font->LineHeight()),
                               IsBlackKey(k) ? Theme::LightGreyColor1 : Theme::BlackColor, TextTopCenter,
                               float(key.width));
                }
    if (pianoCaptureCookie < 0 && bmpMobilePianoDrag)
        for (int32_t o = first; o <= last; o++)
            for (int32_t which = 0; which < 2; which++) {
                const Rectangle gap = GetPanRectangle(o, which);
                // The last octave's second gap is empty and gets no handle.
                if (gap.width > 0 && gap.height > 0)
                    c.DrawTextureAtlasCentered(bmpMobilePianoDrag, gap, imageScale, Color(0, 0, 0, 0x40));
            }
}

} // namespace ostra
